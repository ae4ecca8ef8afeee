#pragma once
// BestPlayRecord: the play record of each kind's current best, kept beside the
// save records in a file of its own ("PlayRecord_<kind>", the player record's
// kind) through the save-file store (enciphered; written whole to a temporary
// file and renamed over the old one, so a crash leaves the earlier one). The file
// holds the best's score (4 bytes, little-endian) and then its PlayRecord; a best
// whose game cannot be replayed (paused, continued) leaves a file of no bytes
// (the earlier best's record dropped). Main thread only.
//
//   FileName(kind)              "PlayRecord_<kind>"
//   Replace(kind, recorder)     a new best: keep the finished recorder's record, or drop the kept one
//                               when it has none to give; the store's result
//   Load(kind, score, record)   the kept record and the score it reached; false when none is kept
//                               or the file does not hold one whole (score and record untouched then)

#include <string>

#include "PlayRecord.h"

class PlayRecorder;

namespace BestPlayRecord {

std::string FileName(int kind);
bool Replace(int kind, const PlayRecorder& recorder);
bool Load(int kind, int& score, PlayRecord& record);

}  // namespace BestPlayRecord
