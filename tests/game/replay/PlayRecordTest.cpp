// The play record's format: what encodes parses back to the same record, and
// every malformed input is refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "PlayRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A record that Encode accepts, used as the starting point for the broken ones. The start level is
// set only for mode 3 and the opponent's points only for mode 13.
PlayRecord Sample(int mode = 0) {
    PlayRecord r;
    r.mode = static_cast<uint8_t>(mode);
    r.seed = 0xDEADBEEFu;
    r.startLevel = mode == 3 ? 30 : 0;
    r.opponentPoint = mode == 13 ? 412 : 0;
    // The counts add up to 428 frames, numbered 0 to 427. The frame times include both ends of the
    // accepted range, 0 and 0.25.
    r.runs = {{120, 1.0f / 60.0f}, {1, 0.0171f}, {300, 1.0f / 60.0f}, {2, 0.25f}, {5, 0.0f}};
    // Two events share frame 70, so their order has to survive the round trip, and the last one
    // sits on frame 427, the final frame.
    r.events = {{10, PlayRecord::kPressGrow},
                {70, PlayRecord::kRelease},
                {70, PlayRecord::kPressNone},
                {200, PlayRecord::kRelease},
                {427, PlayRecord::kPressContinueNo}};
    return r;
}

Bytes Encoded(const PlayRecord& r) {
    Bytes b;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns Bytes.
    EXPECT_TRUE(PlayRecord::Encode(r, b));
    return b;
}

// Keeps only the reason; the parsed record is thrown away.
PlayRecord::Reason ParseOf(const Bytes& b) {
    PlayRecord out;
    return PlayRecord::Parse(b.data(), b.size(), out);
}

// The offset of the run count: after magic, version, mode, seed and start level (11 bytes).
constexpr size_t kRunsAt = 11;

// Lowest byte first: 0x01020304 is stored as 04 03 02 01. It overwrites, so b must already hold
// four bytes from at.
void PutU32At(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Comparing bits is stricter than == on floats, which treats 0.0 and -0.0 as equal and a NaN as
// unequal to itself.
uint32_t BitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A minimal record with one run of `frames` frames of dt and the given events, built by hand.
Bytes Handmade(uint32_t frames, float dt, const std::vector<std::pair<uint32_t, uint8_t>>& events) {
    // The 11 fixed bytes: four of magic, version 1, mode 0, four of seed and start level 0.
    // Nothing here is validated, so this can build records that Encode would refuse to write.
    Bytes b = {'T', 'L', 'P', 'R', 1, 0, 1, 2, 3, 4, 0};
    // Writes seven bits at a time, lowest first, with the high bit set on every byte but the last:
    // 300 becomes 0xAC 0x02.
    auto number = [&b](uint32_t v) {
        while (v >= 0x80) {
            b.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        b.push_back(static_cast<uint8_t>(v));
    };
    number(1);
    number(frames);
    b.resize(b.size() + 4);
    PutU32At(b, b.size() - 4, BitsOf(dt));
    number(static_cast<uint32_t>(events.size()));
    for (auto [frame, kind] : events) {
        // The frame is written as it stands, not as a distance from the previous event, which is
        // why a record can hold events out of order.
        number(frame);
        b.push_back(kind);
    }
    return b;
}

TEST(PlayRecordFormat, EveryModeRoundTripsBitForBit) {
    for (int mode : {0, 1, 2, 3, 13}) {
        const PlayRecord r = Sample(mode);
        const Bytes b = Encoded(r);
        PlayRecord back;
        ASSERT_EQ(PlayRecord::Parse(b.data(), b.size(), back), PlayRecord::kOk) << mode;
        EXPECT_EQ(back, r) << mode;
        EXPECT_EQ(back.FrameCount(), 428u);
        for (size_t i = 0; i < r.runs.size(); ++i) EXPECT_EQ(BitsOf(back.runs[i].dt), BitsOf(r.runs[i].dt));
    }
}

TEST(PlayRecordFormat, AFixedFrameTimeGameIsAFewBytes) {
    PlayRecord r;
    // The last event falls on frame 140 + 180 * 49 = 8960, inside the 9343 frames. Frame numbers
    // below 16384 take at most two bytes, so an event with its kind needs three, under the four
    // allowed for it below.
    r.runs = {{9343, 1.0f / 60.0f}};
    for (uint32_t i = 0; i < 50; ++i) {
        r.events.push_back({100 + 180 * i, PlayRecord::kPressGrow});
        r.events.push_back({140 + 180 * i, PlayRecord::kRelease});
    }
    const Bytes b = Encoded(r);
    EXPECT_LT(b.size(), 11u + 8u + 1u + 100u * 4u) << "runs and events stay compact";
}

TEST(PlayRecordFormat, EncodeRefusesWhatParseWouldRefuse) {
    // Each entry spoils one thing in a fresh Sample(), so a refusal can be put down to that change
    // alone.
    const std::vector<std::function<void(PlayRecord&)>> breaks = {
        [](PlayRecord& r) { r.mode = 4; },
        [](PlayRecord& r) { r.startLevel = 10; },  // not Lv99
        [](PlayRecord& r) { r.runs[0].count = 0; },
        [](PlayRecord& r) { r.runs[0].dt = -0.01f; },
        [](PlayRecord& r) { r.runs[0].dt = std::numeric_limits<float>::quiet_NaN(); },
        [](PlayRecord& r) { r.events[1].frame = 5; },        // before the event ahead of it
        [](PlayRecord& r) { r.events.back().frame = 428; },  // at the frame count
        [](PlayRecord& r) { r.events[0].kind = static_cast<PlayRecord::EventKind>(9); },
        [](PlayRecord& r) {
            // The frame cap applies to the sum of the runs: this one is within the cap by itself
            // but goes over it with the 428 frames already there.
            r.runs.push_back({PlayRecord::kMaxFrames, 0.01f});
        },
    };
    for (size_t i = 0; i < breaks.size(); ++i) {
        PlayRecord r = Sample();
        breaks[i](r);
        // Filled beforehand to show that a refused Encode leaves the caller's buffer as it was.
        Bytes b = {1, 2, 3};
        EXPECT_FALSE(PlayRecord::Encode(r, b)) << "case " << i;
        EXPECT_EQ(b, (Bytes{1, 2, 3})) << "case " << i;
    }
}

TEST(PlayRecordFormat, MalformedRecordsAreRefusedWithTheirReason) {
    const Bytes good = Encoded(Sample());
    const Bytes lv99 = Encoded(Sample(3));
    struct Case {
        const char* what;
        std::function<Bytes()> make;
        PlayRecord::Reason reason;
    };
    // Most cases change one thing in a valid record. The expected reasons also fix the order of
    // the checks: the oversized record is all zeros and so has no magic either, yet the size must
    // be what is reported.
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes(); }, PlayRecord::kTruncated},
        {"magic only",
         [] {
             return Bytes{'T', 'L', 'P', 'R'};
         },
         PlayRecord::kTruncated},
        {"cut in the seed", [&] { return Bytes(good.begin(), good.begin() + 8); }, PlayRecord::kTruncated},
        {"cut in a run", [&] { return Bytes(good.begin(), good.begin() + kRunsAt + 4); },
         PlayRecord::kTruncated},
        {"cut before the last event", [&] { return Bytes(good.begin(), good.end() - 1); },
         PlayRecord::kTruncated},
        {"bad magic",
         [&] {
             Bytes b = good;
             b[0] = 'X';
             return b;
         },
         PlayRecord::kBadMagic},
        {"unknown version",
         [&] {
             Bytes b = good;
             b[4] = 2;
             return b;
         },
         PlayRecord::kUnknownVersion},
        {"unknown mode",
         [&] {
             Bytes b = good;
             b[5] = 7;
             return b;
         },
         PlayRecord::kUnknownMode},
        {"start level in the normal game",
         [&] {
             Bytes b = good;
             b[10] = 10;
             return b;
         },
         PlayRecord::kBadStartLevel},
        {"Lv99 start level off the checkpoints",
         [&] {
             Bytes b = lv99;
             // 35 is in range but is not a multiple of ten; the next case, 100, is a multiple of
             // ten but out of range.
             b[10] = 35;
             return b;
         },
         PlayRecord::kBadStartLevel},
        {"Lv99 start level past 90",
         [&] {
             Bytes b = lv99;
             b[10] = 100;
             return b;
         },
         PlayRecord::kBadStartLevel},
        {"over the size cap", [] { return Bytes(PlayRecord::kMaxBytes + 1, 0); }, PlayRecord::kOverSizeCap},
        {"over the frame cap", [] { return Handmade(PlayRecord::kMaxFrames + 1, 0.01f, {}); },
         PlayRecord::kOverFrameCap},
        {"at the frame cap", [] { return Handmade(PlayRecord::kMaxFrames, 0.01f, {}); }, PlayRecord::kOk},
        {"over the event cap",
         [] {
             Bytes b = Handmade(10, 0.01f, {});
             // Handmade ends with the event count, a single 0 byte when there are no events, so
             // dropping it makes room for a larger count. No events follow, so the cap has to be
             // checked before the missing bytes are noticed.
             b.pop_back();
             for (uint32_t v = PlayRecord::kMaxEvents + 1; v; v >>= 7)
                 b.push_back(static_cast<uint8_t>(v >= 0x80 ? (v | 0x80) : v));
             return b;
         },
         PlayRecord::kOverEventCap},
        {"more runs claimed than bytes",
         [] {
             Bytes b = Handmade(10, 0.01f, {});
             // The low seven bits of the two bytes give 127 + 127 * 128 = 16383, far more runs
             // than the few bytes that follow can hold.
             b[kRunsAt] = 0xFF;
             b.insert(b.begin() + kRunsAt + 1, 0x7F);  // 16383 runs
             return b;
         },
         PlayRecord::kTruncated},
        {"overlong number",
         [] {
             Bytes b = Handmade(10, 0.01f, {});
             b[kRunsAt] = 0x81;
             b.insert(b.begin() + kRunsAt + 1, 0x00);  // 1 written in two bytes
             return b;
         },
         PlayRecord::kBadNumber},
        {"number above 32 bits",
         [] {
             Bytes b = Handmade(10, 0.01f, {});
             // The fifth byte holds bits 28 and up, so 0x0F is the most that fits in 32 bits; 0x1F
             // sets bit 32.
             const Bytes big = {0xFF, 0xFF, 0xFF, 0xFF, 0x1F};
             b.erase(b.begin() + kRunsAt);
             b.insert(b.begin() + kRunsAt, big.begin(), big.end());
             return b;
         },
         PlayRecord::kBadNumber},
        {"empty run", [] { return Handmade(0, 0.01f, {}); }, PlayRecord::kEmptyRun},
        {"negative frame time", [] { return Handmade(3, -0.001f, {}); }, PlayRecord::kBadFrameTime},
        {"frame time over the longest step", [] { return Handmade(3, 0.2501f, {}); },
         PlayRecord::kBadFrameTime},
        {"infinite frame time", [] { return Handmade(3, std::numeric_limits<float>::infinity(), {}); },
         PlayRecord::kBadFrameTime},
        {"NaN frame time", [] { return Handmade(3, std::numeric_limits<float>::quiet_NaN(), {}); },
         PlayRecord::kBadFrameTime},
        {"unknown event kind",
         [] {
             return Handmade(10, 0.01f, {{1, 7}});
         },
         PlayRecord::kBadEventKind},
        {"event kind 0",
         [] {
             return Handmade(10, 0.01f, {{1, 0}});
         },
         PlayRecord::kBadEventKind},
        {"event out of order",
         [] {
             // Both kinds are valid and both frames are below 10, so the order is the only thing
             // wrong.
             return Handmade(10, 0.01f, {{5, 3}, {4, 1}});
         },
         PlayRecord::kEventOutOfOrder},
        {"event at the frame count",
         [] {
             // Ten frames are numbered 0 to 9, so 10 is the first frame past the end. The next
             // case uses 9 twice and is accepted, as events may share a frame.
             return Handmade(10, 0.01f, {{10, 3}});
         },
         PlayRecord::kEventAfterEnd},
        {"events on one frame",
         [] {
             return Handmade(10, 0.01f, {{9, 3}, {9, 1}});
         },
         PlayRecord::kOk},
        {"trailing bytes",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         },
         PlayRecord::kTrailingBytes},
        {"challenge points above 2^31 - 1",
         [] {
             Bytes b = Handmade(10, 0.01f, {});
             // Mode 13 carries one more number, the points, just ahead of the run count, so the
             // bytes are inserted at kRunsAt and push the runs back.
             b[5] = 13;
             const Bytes points = {0x80, 0x80, 0x80, 0x80, 0x08};  // 2^31
             b.insert(b.begin() + kRunsAt, points.begin(), points.end());
             return b;
         },
         PlayRecord::kBadOpponentPoint},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOf(c.make()), c.reason) << c.what << ": " << PlayRecord::ReasonName(ParseOf(c.make()));
    }
}

TEST(PlayRecordFormat, EveryReasonHasItsOwnName) {
    std::vector<std::string> names;
    // Relies on kOk and kBadOpponentPoint being the first and last reasons with no gaps between. A
    // reason added after the last one is not checked until this bound moves.
    for (int r = PlayRecord::kOk; r <= PlayRecord::kBadOpponentPoint; ++r) {
        const std::string name = PlayRecord::ReasonName(static_cast<PlayRecord::Reason>(r));
        EXPECT_NE(name, "unknown reason") << r;
        // Comparing with the names gathered so far covers each pair once.
        for (const std::string& other : names) EXPECT_NE(name, other) << r;
        names.push_back(name);
    }
}

}  // namespace
