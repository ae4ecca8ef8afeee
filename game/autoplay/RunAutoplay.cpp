#include "RunAutoplay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "RankingPilot.h"
#ifdef TREELINE_AUTOPLAY_WINDOW
#include "AutoplayWindow.h"
#endif

int RunAutoplay(int argc, char** argv) {
    AutoplayOptions options;
    std::string error;
    if (!AutoplayOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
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
    std::vector<std::string> ranking;
    {
        AutoplaySession session(options);
        shown = session.run();
        line = session.player().resultLine();
        if (RankingPilot* pilot = session.rankingPilot()) ranking = pilot->lines();
    }
    std::printf("%s\n", line.c_str());
    for (const std::string& r : ranking) std::printf("%s\n", r.c_str());
    std::fflush(stdout);
    return shown ? 0 : 1;
}
