#pragma once
// PlayRecord: what decides a game's outcome, in a compact binary form of our own:
// the game's seed, its mode (and the Lv99 start level, or the challenge opponent's
// points the match draw starts from), the frame times the game stepped with (bit
// for bit, run-length coded) and the presses and releases by frame index. Frame 0
// is the first frame after the start sign shows (the countdown before it changes
// nothing in play). Pure data: no engine, no scene; any thread.
//
//   Encode(record, bytes)         false (bytes untouched) when the record is over a cap or not valid
//   Parse(bytes, size, record)    kOk, or the reason the bytes are refused (record then unspecified)
//   ReasonName(reason)            "ok", "truncated", "bad magic", ... (stable, for logs and answers)
//   FrameCount() / TotalSeconds() of a record
//
// Layout (little-endian; N = unsigned LEB128 of at most 5 bytes, no overlong forms):
//   "TLPR" u8 version=1 u8 mode u32 seed u8 startLevel [mode 13: N opponentPoint]
//   N runs, each: N count (>= 1), u32 frame time bits (finite, 0 ... kMaxFrameTime seconds)
//   N events, each: N frame index (not decreasing, below the frame count), u8 kind
// Caps: kMaxBytes in all, kMaxFrames frames, kMaxEvents events.

#include <cstddef>
#include <cstdint>
#include <vector>

class PlayRecord {
public:
    static constexpr uint8_t kVersion = 1;
    static constexpr size_t kMaxBytes = 1000000;    // bytes (within the save-file store's 1 MiB)
    static constexpr uint32_t kMaxFrames = 216000;  // an hour at 60 frames a second
    static constexpr uint32_t kMaxEvents = 100000;
    static constexpr float kMaxFrameTime = 0.25f;  // seconds: the longest step a backend gives

    enum Reason {
        kOk = 0,
        kTruncated,  // the bytes end inside a field
        kBadMagic,   // not "TLPR"
        kUnknownVersion,
        kUnknownMode,    // not 0, 1, 2, 3 or 13
        kBadStartLevel,  // Lv99: not 0, 10 ... 90; other modes: not 0
        kBadNumber,      // a number longer than 5 bytes, overlong, or above 32 bits
        kOverSizeCap,
        kOverFrameCap,
        kOverEventCap,
        kEmptyRun,      // a run of 0 frames
        kBadFrameTime,  // not finite, negative or above kMaxFrameTime
        kBadEventKind,
        kEventOutOfOrder,  // an event's frame index below the one before it
        kEventAfterEnd,    // an event at or after the frame count
        kTrailingBytes,
        kBadOpponentPoint,  // above 2^31 - 1
    };

    // What happens at a frame, before that frame steps.
    enum EventKind : uint8_t {
        kRelease = 1,    // every finger up (or cancelled)
        kPressNone = 2,  // a press on none of the buttons below
        kPressGrow = 3,  // a press on the grow button
        kPressMenu = 4,  // a press on the menu button
        kPressContinueYes = 5,
        kPressContinueNo = 6,
    };

    struct _tRun {
        uint32_t count = 0;
        float dt = 0.0f;  // seconds
        bool operator==(const _tRun&) const = default;
    };
    struct _tEvent {
        uint32_t frame = 0;
        EventKind kind = kRelease;
        bool operator==(const _tEvent&) const = default;
    };

    uint8_t mode = 0;           // the game scene's mode number
    uint32_t seed = 0;          // the game's generator's seed
    uint8_t startLevel = 0;     // Lv99 only
    int32_t opponentPoint = 0;  // challenge only: the opponent's points
    std::vector<_tRun> runs;
    std::vector<_tEvent> events;

    bool operator==(const PlayRecord&) const = default;

    uint32_t FrameCount() const;
    double TotalSeconds() const;

    static bool Encode(const PlayRecord& record, std::vector<uint8_t>& bytes);
    static Reason Parse(const uint8_t* data, size_t size, PlayRecord& record);
    static const char* ReasonName(Reason reason);
    static bool ValidMode(int mode) { return mode == 0 || mode == 1 || mode == 2 || mode == 3 || mode == 13; }
};
