/*
 * Builds a PlayRecord while a game runs: begin clears everything, start marks the game as started,
 * frame and press append, and finish closes the record and calls the observer. A press is stamped
 * with the number of frames so far, which is the index of the next frame, so it must be fed before
 * the frame it acts on.
 */
#include "PlayRecorder.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {
PlayRecorder::Observer& TheObserver() {
    static PlayRecorder::Observer s_observer;
    return s_observer;
}

// Compares bits because == would merge 0.0 with -0.0 and never match a NaN with itself.
bool SameBits(float a, float b) {
    uint32_t x = 0, y = 0;  // the browser build's library has no std::bit_cast
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
}  // namespace

void PlayRecorder::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

void PlayRecorder::begin(int mode, uint32_t seed, int startLevel) {
    m_record = PlayRecord();
    m_record.mode = static_cast<uint8_t>(mode);
    m_record.seed = seed;
    m_record.startLevel = static_cast<uint8_t>(startLevel);
    m_frames = 0;
    m_begun = true;
    m_started = false;
    m_finished = false;
    // Mode 13 is valid in a record, but begin receives no opponent points to put in it.
    m_replayable = PlayRecord::ValidMode(mode) && mode != 13;
    m_score = 0;
}

void PlayRecorder::start() {
    if (m_begun && !m_started) m_started = true;
}

void PlayRecorder::frame(float dt) {
    if (!recording()) return;
    if (m_frames >= PlayRecord::kMaxFrames) {
        m_replayable = false;  // past the cap: recorded no further
        return;
    }
    ++m_frames;
    std::vector<PlayRecord::_tRun>& runs = m_record.runs;
    if (!runs.empty() && SameBits(runs.back().dt, dt)) {
        ++runs.back().count;
    } else {
        runs.push_back({1, dt});
    }
}

void PlayRecorder::press(PlayRecord::EventKind kind) {
    if (!recording()) return;
    if (m_record.events.size() >= PlayRecord::kMaxEvents) {
        m_replayable = false;
        return;
    }
    m_record.events.push_back({m_frames, kind});
}

void PlayRecorder::finish(int score) {
    // A second finish is ignored, so the observer is called at most once per begin.
    if (!m_begun || m_finished) return;
    m_finished = true;
    m_score = score;
    // An event fed after the last frame (none can act) is dropped.
    while (!m_record.events.empty() && m_record.events.back().frame >= m_frames) m_record.events.pop_back();
    if (TheObserver()) TheObserver()(*this);
}
