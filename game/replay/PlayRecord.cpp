/*
 * Turns a game's record into compact bytes and back. Encode checks the whole record before it
 * writes a byte; Parse reads the same fields in the same order through a Reader and returns the
 * reason for the first refusal. Both share the Valid helpers and the caps, so a change to a field,
 * its order or its limits has to be made on both sides.
 */
#include "PlayRecord.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'T', 'L', 'P', 'R'};

bool ValidFrameTime(float dt) {
    return std::isfinite(dt) && dt >= 0.0f && dt <= PlayRecord::kMaxFrameTime;
}

bool ValidStartLevel(int mode, int level) {
    // Only mode 3 has start levels: 0, 10, 20 and so on up to 90.
    if (mode != 3) return level == 0;
    return level >= 0 && level <= 90 && level % 10 == 0;
}

bool ValidKind(uint8_t kind) {
    // Relies on the kinds being numbered without gaps; a kind added after kPressContinueNo needs
    // this upper bound moved.
    return kind >= PlayRecord::kRelease && kind <= PlayRecord::kPressContinueNo;
}

// Writes seven bits at a time, lowest first, with the top bit set on each byte but the last: 300
// becomes 0xAC 0x02.
void PutNumber(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copying the bits keeps the frame time exact through the file, where a decimal or scaled form
// could round it.
uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Reads fields off the front of the bytes; the first failure sticks.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_p(data), m_end(data + size) {}
    PlayRecord::Reason failure() const { return m_failure; }
    bool ok() const { return m_failure == PlayRecord::kOk; }
    bool atEnd() const { return m_p == m_end; }
    void fail(PlayRecord::Reason reason) {
        // Keeps the earliest reason, since the reads after it fail only as a consequence.
        if (m_failure == PlayRecord::kOk) m_failure = reason;
    }

    // After a failure this returns 0 without moving, so callers can read several fields in a row
    // and check ok() once before using them.
    uint8_t u8() {
        if (!ok()) return 0;
        if (m_p == m_end) {
            fail(PlayRecord::kTruncated);
            return 0;
        }
        return *m_p++;
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    uint32_t number() {
        uint32_t v = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = u8();
            if (!ok()) return 0;
            // Four bytes have filled 28 bits by now, leaving room for only the low four bits of
            // this one.
            if (i == 4 && (b & 0xF0) != 0) {  // more than 32 bits, or a sixth byte
                fail(PlayRecord::kBadNumber);
                return 0;
            }
            v |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) {
                // Without this, 0x85 0x00 would be a second spelling of 5, and one record could
                // have several byte forms.
                if (i > 0 && b == 0) fail(PlayRecord::kBadNumber);  // overlong: a last byte of 0
                return v;
            }
        }
        fail(PlayRecord::kBadNumber);
        return 0;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
    PlayRecord::Reason m_failure = PlayRecord::kOk;
};

}  // namespace

uint32_t PlayRecord::FrameCount() const {
    // Summed in 64 bits and clamped, because a record filled in directly has not been held to the
    // caps and its counts could pass 32 bits.
    uint64_t n = 0;
    for (const _tRun& run : runs) n += run.count;
    return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

double PlayRecord::TotalSeconds() const {
    double s = 0.0;
    for (const _tRun& run : runs) s += static_cast<double>(run.count) * static_cast<double>(run.dt);
    return s;
}

bool PlayRecord::Encode(const PlayRecord& r, std::vector<uint8_t>& bytes) {
    if (!ValidMode(r.mode) || !ValidStartLevel(r.mode, r.startLevel)) return false;
    // Only mode 13 has this field in the layout; in another mode a nonzero value would be lost
    // without notice, so it is refused.
    if (r.mode == 13 ? r.opponentPoint < 0 : r.opponentPoint != 0) return false;
    // 64 bits wide, so that huge run counts cannot wrap round to a total below the cap.
    uint64_t frames = 0;
    for (const _tRun& run : r.runs) {
        if (run.count == 0 || !ValidFrameTime(run.dt)) return false;
        frames += run.count;
    }
    if (frames > kMaxFrames || r.events.size() > kMaxEvents) return false;
    uint32_t last = 0;
    for (const _tEvent& e : r.events) {
        // Equal frames pass, so several events may share one frame; a record with no frames can
        // hold no events.
        if (!ValidKind(e.kind) || e.frame < last || e.frame >= frames) return false;
        last = e.frame;
    }

    std::vector<uint8_t> out(kMagic, kMagic + 4);
    out.push_back(kVersion);
    out.push_back(r.mode);
    PutU32(out, r.seed);
    out.push_back(r.startLevel);
    if (r.mode == 13) PutNumber(out, static_cast<uint32_t>(r.opponentPoint));
    PutNumber(out, static_cast<uint32_t>(r.runs.size()));
    for (const _tRun& run : r.runs) {
        PutNumber(out, run.count);
        PutU32(out, BitsOf(run.dt));
    }
    PutNumber(out, static_cast<uint32_t>(r.events.size()));
    for (const _tEvent& e : r.events) {
        PutNumber(out, e.frame);
        out.push_back(e.kind);
    }
    if (out.size() > kMaxBytes) return false;
    // Handed over only after the last check, which is how a false return leaves the caller's bytes
    // as they were.
    bytes = std::move(out);
    return true;
}

PlayRecord::Reason PlayRecord::Parse(const uint8_t* data, size_t size, PlayRecord& r) {
    if (size > kMaxBytes) return kOverSizeCap;
    if (size > 0 && data == nullptr) return kTruncated;
    Reader in(data, size);
    bool magic = true;
    // The read stands to the left of &&, so all four bytes are consumed even after a mismatch, and
    // input shorter than the magic reports kTruncated, not kBadMagic.
    for (char expected : kMagic) magic = in.u8() == static_cast<uint8_t>(expected) && magic;
    if (!in.ok()) return in.failure();
    if (!magic) return kBadMagic;
    // A missing version byte reads as 0, which also differs from kVersion; ok() tells the two
    // cases apart.
    if (in.u8() != kVersion) return in.ok() ? kUnknownVersion : in.failure();
    // Clears the runs and events of a reused record, which the loops below append to.
    r = PlayRecord();
    r.mode = in.u8();
    if (!in.ok()) return in.failure();
    if (!ValidMode(r.mode)) return kUnknownMode;
    r.seed = in.u32();
    r.startLevel = in.u8();
    if (!in.ok()) return in.failure();
    if (!ValidStartLevel(r.mode, r.startLevel)) return kBadStartLevel;
    if (r.mode == 13) {
        const uint32_t points = in.number();
        if (!in.ok()) return in.failure();
        // Checked before the cast, as a larger value would turn negative in int32_t.
        if (points > 2147483647u) return kBadOpponentPoint;
        r.opponentPoint = static_cast<int32_t>(points);
    }

    const uint32_t runCount = in.number();
    if (!in.ok()) return in.failure();
    if (runCount > kMaxFrames) return kOverFrameCap;
    // Each run takes at least 5 bytes: a count cannot claim more than the bytes hold.
    if (runCount > size / 5) return kTruncated;
    // The checks above tie this allocation to the size of the input, not to a count it merely
    // claims.
    r.runs.reserve(runCount);
    uint64_t frames = 0;
    for (uint32_t i = 0; i < runCount; ++i) {
        _tRun run;
        run.count = in.number();
        run.dt = FloatOf(in.u32());
        if (!in.ok()) return in.failure();
        if (run.count == 0) return kEmptyRun;
        if (!ValidFrameTime(run.dt)) return kBadFrameTime;
        frames += run.count;
        if (frames > kMaxFrames) return kOverFrameCap;
        r.runs.push_back(run);
    }

    const uint32_t eventCount = in.number();
    if (!in.ok()) return in.failure();
    if (eventCount > kMaxEvents) return kOverEventCap;
    // An event takes at least 2 bytes, one for its frame number and one for its kind.
    if (eventCount > size / 2) return kTruncated;
    r.events.reserve(eventCount);
    uint32_t last = 0;
    for (uint32_t i = 0; i < eventCount; ++i) {
        _tEvent e;
        e.frame = in.number();
        const uint8_t kind = in.u8();
        if (!in.ok()) return in.failure();
        if (!ValidKind(kind)) return kBadEventKind;
        if (e.frame < last) return kEventOutOfOrder;
        // The runs come first in the layout, so frames is already the full total here.
        if (e.frame >= frames) return kEventAfterEnd;
        e.kind = static_cast<EventKind>(kind);
        last = e.frame;
        r.events.push_back(e);
    }
    if (!in.atEnd()) return kTrailingBytes;
    return kOk;
}

const char* PlayRecord::ReasonName(Reason reason) {
    switch (reason) {
        case kOk:
            return "ok";
        case kTruncated:
            return "truncated";
        case kBadMagic:
            return "bad magic";
        case kUnknownVersion:
            return "unknown version";
        case kUnknownMode:
            return "unknown mode";
        case kBadStartLevel:
            return "bad start level";
        case kBadNumber:
            return "bad number";
        case kOverSizeCap:
            return "over the size cap";
        case kOverFrameCap:
            return "over the frame cap";
        case kOverEventCap:
            return "over the event cap";
        case kEmptyRun:
            return "empty run";
        case kBadFrameTime:
            return "bad frame time";
        case kBadEventKind:
            return "bad event kind";
        case kEventOutOfOrder:
            return "event out of order";
        case kEventAfterEnd:
            return "event after the end";
        case kTrailingBytes:
            return "trailing bytes";
        case kBadOpponentPoint:
            return "bad opponent points";
    }
    return "unknown reason";
}
