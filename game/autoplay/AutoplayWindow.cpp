#include "AutoplayWindow.h"

#include <cstdio>
#include <string>

#include "AutoplayApp.h"
#include "AutoplayOptions.h"
#include "engine/sdl/Runner.h"

int AutoplayWindow::Run(const AutoplayOptions& options, int argc, char** argv) {
    engine::sdl::RunnerOptions runnerOptions;
    runnerOptions.assetRoot = TREELINE_AUTOPLAY_ASSET_DIR;
    std::string error;
    if (!engine::sdl::RunnerOptions::parse(argc, argv, runnerOptions, error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    if (!options.dataDir.empty()) runnerOptions.dataDir = options.dataDir;
    engine::sdl::Runner runner(runnerOptions);
    AutoplayApp app(options, [&runner] { runner.requestQuit(); });
    int status = runner.run(app);
    if (status != 0) return status;
    return app.finished() ? 0 : 1;
}
