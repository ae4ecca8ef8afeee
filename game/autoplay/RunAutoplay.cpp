#include "RunAutoplay.h"

#include <cstdio>
#include <string>

#include "AutoplaySession.h"

int RunAutoplay(int argc, char** argv) {
    AutoplayOptions options;
    std::string error;
    if (!AutoplayOptions::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    bool shown = false;
    std::string line;
    {
        AutoplaySession session(options);
        shown = session.run();
        line = session.player().resultLine();
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return shown ? 0 : 1;
}
