#pragma once
// PlayReplayer: plays a PlayRecord again through the game's own play layers, with
// no window, no drawing and no sound: the headless backend with the game's
// resources (the picture sizes the landing test reads), the record's seed for the
// game's generator, the record's frame times and its presses and releases at
// their frames, and answers the score the game reached. The countdown before
// frame 0 is stepped at 1/60 s (it changes nothing in play). One replayer at a
// time (it installs the headless services for its life); main thread only.
// Replays of the normal, hard, danger and Lv99 games. A replay is unseen (see
// PlayMachine::setUnseen): it writes no save record and raises no checkpoint, so
// every replay on one replayer starts from the same records and reaches the same
// result however many came before; a replayer may replay any number of games.
//
//   PlayReplayer(resourceDir)      the headless backend over the game's resources
//   replay(record)                 one whole game, up to the end of the record or the frame its score
//                                  became final; its _tResult. A record over PlayRecord's frame or event
//                                  cap is refused (a parsed one never is): a replay costs bounded time.
//                                  A frame with no press or release in it runs only what plays: the
//                                  actions of the scene, then the play's own step (the scene's step,
//                                  which only leaves a game that has ended, the hidden overlays' steps
//                                  and the frame's input and scenery parts are left out); a frame with
//                                  one is a whole engine frame.
//   _tResult                       ok (false: failure says why), score (trees, or the Lv99 level
//                                  reached), finished (the game's score became final within the
//                                  record: only then is the score the game's outcome), frames (frames
//                                  of the record run)
// For comparing (tests)
//   setAsPlayed(on)                replays from now on run as the game itself runs: seen (its save
//                                  records written, as a game's) and every frame a whole engine frame
//   setFrameObserver(f)            f(frame) after every frame of the record: what decides the game at
//                                  that frame (_tFrame); empty: none

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PlayRecord.h"

namespace engine {
class HeadlessRunner;
}

class PlayReplayer {
public:
    struct _tResult {
        bool ok = false;
        const char* failure = "";  // "unsupported mode", "over the caps", "no game", "no start"
        int score = 0;
        bool finished = false;
        uint32_t frames = 0;
    };
    // The play's state after a frame of the record (floats compared bit for bit).
    struct _tFrame {
        uint32_t frame = 0;
        int state = 0;
        int score = 0;
        float stickLength = 0.0f;
        float timer = 0.0f;
        float playerX = 0.0f;
        bool target = false;  // the landing test has a tree
        float targetX = 0.0f;
        float targetWidth = 0.0f;
        int continueCountdown = 0;
        bool operator==(const _tFrame&) const = default;
    };
    using FrameObserver = std::function<void(const _tFrame&)>;

    explicit PlayReplayer(const std::string& resourceDir);
    ~PlayReplayer();
    PlayReplayer(const PlayReplayer&) = delete;
    PlayReplayer& operator=(const PlayReplayer&) = delete;

    _tResult replay(const PlayRecord& record);

    void setAsPlayed(bool on) { m_asPlayed = on; }
    void setFrameObserver(FrameObserver observer) { m_observer = std::move(observer); }

private:
    void endGame();

    std::unique_ptr<engine::HeadlessRunner> m_runner;
    bool m_asPlayed = false;
    FrameObserver m_observer;
};
