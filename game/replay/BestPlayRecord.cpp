/*
 * Keeps one file per kind with the best's score, its encoded play record and, when there is one,
 * the game's ticket. Replace builds the bytes and Store writes them; Read splits them into parts
 * without parsing the record, which Load then does. DropTicket rewrites the file from those raw
 * parts, and ServeProofs gives the proof sender two callbacks built on Load and DropTicket.
 */
#include "BestPlayRecord.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "DataFileLocation.h"
#include "FileDispatcher.h"
#include "PlayProofSender.h"
#include "PlayRecorder.h"
#include "PlaySeed.h"
#include "engine/base/Log.h"

namespace {

const char kMagic[4] = {'T', 'L', 'B', 'P'};
constexpr uint8_t kVersion = 1;

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not shift
// into an int's sign bit.
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The file's bytes for a best of score with its record's bytes and, when hasTicket, its ticket.
std::vector<uint8_t> FileBytes(uint32_t score, const std::vector<uint8_t>& record, const PlayTicket* ticket) {
    std::vector<uint8_t> file(kMagic, kMagic + 4);
    file.push_back(kVersion);
    PutU32(file, score);
    PutU32(file, static_cast<uint32_t>(record.size()));
    file.insert(file.end(), record.begin(), record.end());
    if (ticket != nullptr) PlayTicket::Encode(*ticket, file);
    return file;
}

bool Store(int kind, const std::vector<uint8_t>& file) {
    const std::string path = DataFileLocation::Writable(BestPlayRecord::FileName(kind));
    if (path.empty()) return false;
    // An empty vector's data() may be null, so a file of no bytes is saved from the address of
    // this dummy byte with size 0.
    static const uint8_t kNone = 0;
    const bool saved =
        FileDispatcher::getInstance()->Save(file.empty() ? &kNone : file.data(), file.size(), path.c_str());
    if (!saved) engine::log("play record: %s not saved", BestPlayRecord::FileName(kind).c_str());
    return saved;
}

// The record stays unparsed here, so DropTicket can write it back byte for byte.
struct _tKept {
    uint32_t score = 0;
    std::vector<uint8_t> record;  // the PlayRecord's bytes as kept
    bool hasTicket = false;
    PlayTicket ticket;
};

// The kept best's parts as the file holds them; false when none is kept or the file is not whole.
bool Read(int kind, _tKept& kept) {
    const std::string path = DataFileLocation::Writable(BestPlayRecord::FileName(kind));
    if (path.empty()) return false;
    unsigned long size = 0;
    std::unique_ptr<char[]> data(FileDispatcher::getInstance()->Load(path.c_str(), size));
    // The file of no bytes that Replace stores for a best without a record ends here, as nothing
    // kept.
    if (!data || size < 4) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(data.get());
    if (std::memcmp(p, kMagic, 4) != 0) {  // the earlier layout: score, record
        kept.score = GetU32(p);
        kept.record.assign(p + 4, p + size);
        return true;
    }
    // The fixed head is 13 bytes: magic 4, version 1, score 4, record size 4.
    if (size < 13 || p[4] != kVersion) return false;
    kept.score = GetU32(p + 5);
    const uint32_t recordSize = GetU32(p + 9);
    // Subtracting cannot wrap, as size is at least 13 here; recordSize + 13 could wrap in 32 bits
    // and let a huge size through.
    if (recordSize > size - 13) return false;
    kept.record.assign(p + 13, p + 13 + recordSize);
    const size_t rest = size - 13 - recordSize;
    if (rest > 0) {
        // A ticket that fails to decode costs only the proof: the score and record are still
        // returned, with hasTicket left false.
        if (!PlayTicket::Decode(p + 13 + recordSize, rest, kept.ticket)) {
            engine::log("play record: %s holds a ticket that cannot be read",
                        BestPlayRecord::FileName(kind).c_str());
        } else {
            kept.hasTicket = true;
        }
    }
    return true;
}

}  // namespace

namespace BestPlayRecord {

std::string FileName(int kind) {
    char name[32];
    std::snprintf(name, sizeof name, "PlayRecord_%d", kind);
    return name;
}

bool Replace(int kind, const PlayRecorder& recorder) {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> file;
    // When any of these fails, file stays empty and is stored all the same, so the earlier best's
    // record does not remain under the new best.
    if (recorder.isFinished() && recorder.isReplayable() && PlayRecord::Encode(recorder.record(), bytes)) {
        const PlayRecord& record = recorder.record();
        PlayTicket ticket;
        const bool hasTicket = PlaySeed::TicketOf(record.mode, record.startLevel, record.seed, ticket);
        file = FileBytes(static_cast<uint32_t>(recorder.score()), bytes, hasTicket ? &ticket : nullptr);
    }
    return Store(kind, file);
}

bool Load(int kind, int& score, PlayRecord& record, PlayTicket& ticket, bool& hasTicket) {
    _tKept kept;
    // The score is stored unsigned; a value above 2147483647 would not fit the caller's int.
    if (!Read(kind, kept) || kept.score > 2147483647u) return false;
    // Parse can leave a half-filled record when it refuses, so it works on a local and the
    // caller's record changes only on success.
    PlayRecord parsed;
    const PlayRecord::Reason reason = PlayRecord::Parse(kept.record.data(), kept.record.size(), parsed);
    if (reason != PlayRecord::kOk) {
        engine::log("play record: %s refused (%s)", FileName(kind).c_str(), PlayRecord::ReasonName(reason));
        return false;
    }
    score = static_cast<int>(kept.score);
    record = std::move(parsed);
    hasTicket = kept.hasTicket;
    if (kept.hasTicket) ticket = kept.ticket;
    return true;
}

bool Load(int kind, int& score, PlayRecord& record) {
    PlayTicket ticket;
    bool hasTicket = false;
    return Load(kind, score, record, ticket, hasTicket);
}

bool DropTicket(int kind, int64_t id) {
    _tKept kept;
    // The id must match, so a late answer about an earlier best's ticket does not strip the ticket
    // of a best stored since.
    if (!Read(kind, kept) || !kept.hasTicket || kept.ticket.id != id) return false;
    return Store(kind, FileBytes(kept.score, kept.record, nullptr));
}

void ServeProofs() {
    PlayProofSender::getInstance()->SetKeeper(
        [](int kind, PlayProofSender::_tBest& best) {
            int score = 0;
            PlayRecord record;
            PlayTicket ticket;
            bool hasTicket = false;
            if (!Load(kind, score, record, ticket, hasTicket) || !hasTicket) return false;
            // The record's own game must be the ticket's.
            if (record.seed != ticket.seed || record.mode != ticket.mode || record.startLevel != ticket.start)
                return false;
            // The record is encoded afresh from its parsed form, so the sender gets the PlayRecord
            // bytes alone, without this file's head or ticket.
            if (!PlayRecord::Encode(record, best.record)) return false;
            best.score = score;
            best.ticket = ticket;
            return true;
        },
        [](int kind, int64_t id) { DropTicket(kind, id); });
}

}  // namespace BestPlayRecord
