#include "AutoplayWindow.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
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
    // A game played by itself never touches the player's own save files and ranking
    // name: without --data-dir it plays in a fresh folder, removed afterwards.
    std::string freshDir;
    if (!options.dataDir.empty()) {
        runnerOptions.dataDir = options.dataDir;
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "treeline_autoplay_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "autoplay: cannot make a temporary save folder\n");
            return 1;
        }
        freshDir = pattern;
        runnerOptions.dataDir = freshDir + "/";
    }
    runnerOptions.seed = options.seed != 0 ? options.seed : 5489u;
    int status = 0;
    {
        engine::sdl::Runner runner(runnerOptions);
        // The registration name is typed as the keyboard types: SDL text-input events.
        AutoplayApp app(options, [&runner] { runner.requestQuit(); },
                        [&runner](const std::string& text) { runner.typeText(text); });
        status = runner.run(app);
        if (status == 0 && !app.finished()) status = 1;
    }
    if (!freshDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(freshDir, ignored);
    }
    return status;
}
