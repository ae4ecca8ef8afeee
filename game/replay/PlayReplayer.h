#pragma once
// PlayReplayer: plays a PlayRecord again through the game's own play layers, with
// no window, no drawing and no sound: the headless backend with the game's
// resources (the picture sizes the landing test reads), the record's seed for the
// game's generator, the record's frame times and its presses and releases at
// their frames, and answers the score the game reached. The countdown before
// frame 0 is stepped at 1/60 s (it changes nothing in play). One replayer at a
// time (it installs the headless services for its life); main thread only.
// Replays of the normal, hard, danger and Lv99 games; the save records of the
// process are read and written as a game does (use it where they are throw-away).
//
//   PlayReplayer(resourceDir)      the headless backend over the game's resources
//   replay(record)                 one whole game, up to the end of the record or the frame its score
//                                  became final; its _tResult
//   _tResult                       ok (false: failure says why), score (trees, or the Lv99 level
//                                  reached), finished (the game's score became final within the
//                                  record: only then is the score the game's outcome), frames (frames
//                                  of the record run)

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
        const char* failure = "";  // "unsupported mode", "no game", "no start"
        int score = 0;
        bool finished = false;
        uint32_t frames = 0;
    };

    explicit PlayReplayer(const std::string& resourceDir);
    ~PlayReplayer();
    PlayReplayer(const PlayReplayer&) = delete;
    PlayReplayer& operator=(const PlayReplayer&) = delete;

    _tResult replay(const PlayRecord& record);

private:
    void endGame();

    std::unique_ptr<engine::HeadlessRunner> m_runner;
};
