/*
 * Turns the command line into one autoplay run and an exit code. Options and the start level are
 * checked before a session is made, so bad input ends with 2 and no game is played. The run then
 * goes either to the window, which returns its own code, or to a headless session whose lines are
 * printed here.
 */
#include "RunAutoplay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "Lv99Checkpoint.h"
#include "Lv99StartLevel.h"
#include "RankingPilot.h"
#ifdef TREELINE_AUTOPLAY_WINDOW
#include "AutoplayWindow.h"
#include "engine/sdl/RunnerOptions.h"
#endif

int RunAutoplay(int argc, char** argv) {
    AutoplayOptions options;
    std::string error;
    if (!AutoplayOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(AutoplayOptions::Usage(), stdout);
#ifdef TREELINE_AUTOPLAY_WINDOW
        std::fputs("window options (without --headless):\n", stdout);
        std::fputs(engine::sdl::RunnerOptions::usage(), stdout);
#endif
        return 0;
    }
    // A Lv99 start level must be 0 or a checkpoint the save files have reached; nothing is touched otherwise.
    if (options.mode == 3 && !options.startLevel.empty()) {
        // Without a data directory no save is read and the checkpoint counts as 0.
        const int checkpoint = options.dataDir.empty()
                                   ? 0
                                   : Lv99Checkpoint::ReadIn(options.dataDir, AutoplaySession::DefaultAssetDir());
        int level = 0;
        if (!Lv99StartLevel::Parse(options.startLevel, checkpoint, level, error)) {
            std::fprintf(stderr, "autoplay: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.headless) {
#ifdef TREELINE_AUTOPLAY_WINDOW
        return AutoplayWindow::Run(options, argc, argv);
#else
        std::fprintf(stderr, "autoplay: this build has no window; use --headless\n");
        return 2;
#endif
    }
    bool shown = false;
    std::string line;
    std::string proof;
    std::vector<std::string> ranking;
    {
        // The block ends the session before printing starts. Its lines are therefore copied out
        // first, the ranking's too, since the pilot is reached through the session.
        AutoplaySession session(options);
        shown = session.run();
        line = session.resultLine();
        proof = session.proofLine();
        if (RankingPilot* pilot = session.rankingPilot()) ranking = pilot->lines();
    }
    // The proof's line first: the result line stays the last one (or the one before the ranking's).
    if (!proof.empty()) std::printf("%s\n", proof.c_str());
    std::printf("%s\n", line.c_str());
    for (const std::string& r : ranking) std::printf("%s\n", r.c_str());
    // Pushes out buffered lines, so a program reading through a pipe has them before the exit
    // code.
    std::fflush(stdout);
    return shown ? 0 : 1;
}
