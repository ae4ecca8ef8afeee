#pragma once
// PlayRecorder: writes the PlayRecord of the game a play layer runs. The layer
// begins it when a game's course is drawn (creation and each retry); the play
// machine starts it once the start sign shows, feeds it every frame's time
// (before the frame's step) and every press and release it hears, and finishes it
// when the game's score is final. Main thread only.
//
//   begin(mode, seed, startLevel)   a new game: the record so far is dropped
//   start()                         frame 0 is the next frame fed
//   frame(dt)                       one frame's time, seconds (ignored before start and after finish)
//   press(kind) / release()         at the frame fed next
//   markUnreplayable()              the game went where a replay cannot follow (the pause menu,
//                                   an accepted continue); its record is not kept
//   finish(score)                   the score is final; nothing more is recorded
//   isStarted() / isFinished() / isReplayable() / score() / record()
//   SetObserver(f)                  f(recorder) runs at every finish (tests, the best keeper); empty: none

#include <functional>

#include "PlayRecord.h"

class PlayRecorder {
public:
    using Observer = std::function<void(const PlayRecorder&)>;

    void begin(int mode, uint32_t seed, int startLevel);
    void start();
    void frame(float dt);
    void press(PlayRecord::EventKind kind);
    void release() { press(PlayRecord::kRelease); }
    void markUnreplayable() { m_replayable = false; }
    void finish(int score);

    bool isStarted() const { return m_started; }
    bool isFinished() const { return m_finished; }
    bool isReplayable() const { return m_replayable && m_begun; }
    int score() const { return m_score; }
    const PlayRecord& record() const { return m_record; }

    static void SetObserver(Observer observer);

private:
    bool recording() const { return m_begun && m_started && !m_finished; }

    PlayRecord m_record;
    uint32_t m_frames = 0;
    bool m_begun = false;
    bool m_started = false;
    bool m_finished = false;
    bool m_replayable = true;
    int m_score = 0;
};
