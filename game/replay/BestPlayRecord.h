#pragma once
// BestPlayRecord: the play record of each kind's current best, kept beside the
// save records in a file of its own ("PlayRecord_<kind>", the player record's
// kind) through the save-file store (enciphered; written whole to a temporary
// file and renamed over the old one, so a crash leaves the earlier one), with the
// seed ticket its game played (PlaySeed::TicketOf) when it played one, so that
// the best's proof can go once the service holds the best (PlayProofSender), in
// this launch or a later one. A best whose game cannot be replayed (paused,
// continued) leaves a file of no bytes (the earlier best's record dropped).
// Main thread only.
//
//   FileName(kind)              "PlayRecord_<kind>"
//   Replace(kind, recorder)     a new best: keep the finished recorder's record and its game's ticket,
//                               or drop the kept one when it has none to give; the store's result
//   Load(kind, score, record)   the kept record and the score it reached; false when none is kept
//                               or the file does not hold one whole (score and record untouched then)
//   Load(kind, score, record, ticket, hasTicket)   the same, with the kept ticket (hasTicket false: none)
//   DropTicket(kind, id)        the kept best gives up its ticket of that id (proved or refused); the
//                               record stays; false when it was not dropped
//   ServeProofs()               make the kept bests the proof sender's (PlayProofSender::SetKeeper)
//
// File: "TLBP" u8 version=1 u32 score u32 recordSize, the PlayRecord, then the ticket's stored
// form (PlayTicket::Encode) or nothing. A file of the earlier layout (u32 score, then the
// PlayRecord) is read as a best without a ticket.

#include <cstdint>
#include <string>

#include "PlayRecord.h"
#include "PlayTicket.h"

class PlayRecorder;

namespace BestPlayRecord {

std::string FileName(int kind);
bool Replace(int kind, const PlayRecorder& recorder);
bool Load(int kind, int& score, PlayRecord& record);
bool Load(int kind, int& score, PlayRecord& record, PlayTicket& ticket, bool& hasTicket);
bool DropTicket(int kind, int64_t id);
void ServeProofs();

}  // namespace BestPlayRecord
