#pragma once
// GalleryLaunch: the shell of the galleries that go through the real start-up: in
// each window size the game launched as a fresh install (as a new process would
// be), with no ads, a ranking service that is not there (the sign-in fails at
// once) and a ranking name of its own (no registration screen first); then the
// gallery's walk; then everything ended and the save folder removed.
//
//   GalleryLaunch::Shoot(program, out, width, height, beforeLaunch, walk)
//                               one window size: beforeLaunch (may be null) sets what the start-up
//                               reads, after the save records are read afresh; walk(shots) takes the
//                               pictures, named NAME-WIDTHxHEIGHT.png; false without a window or when
//                               a wait or a shot failed
//   GalleryLaunch::ShootBoth(program, out, beforeLaunch, walk)
//                               640 x 1136, then a landscape 1280 x 720
//   GalleryLaunch::ShootSizes(program, out, sizes, beforeLaunch, walk)
//                               each of the window sizes given ("WxH" texts; none: as ShootBoth);
//                               2 when one is malformed (said on stderr), else 0 or 1 as a process exit code

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "GalleryShots.h"
#include "GameApplication.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace GalleryLaunch {

using Walk = std::function<void(GalleryShots& shots)>;

inline bool Shoot(const std::string& program, const std::string& out, int width, int height,
                  const std::function<void()>& beforeLaunch, const Walk& walk) {
    const std::string data = (std::filesystem::temp_directory_path() / (program + "-data")).string();
    engine::sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, program.c_str())) return false;
    bool ok = true;
    {
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        TitleScene::ResetRun();
        if (beforeLaunch) beforeLaunch();
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = "http://127.0.0.1:9";  // nothing listens: the sign-in fails at once
        settings.playerName = "ギャラリー";           // a name of its own: no registration screen first
        settings.quit = [] {};
        GameApplication app(settings);
        runner.setApplication(&app);
        app.onLaunched();

        GalleryShots shots(runner, out, std::to_string(width) + "x" + std::to_string(height));
        walk(shots);
        ok = !shots.failed();
        engine::SceneRunner::shared().reset();
        runner.setApplication(nullptr);
    }
    std::filesystem::remove_all(data);
    return ok;
}

inline bool ShootBoth(const std::string& program, const std::string& out, const std::function<void()>& beforeLaunch,
                      const Walk& walk) {
    std::filesystem::create_directories(out);
    bool ok = Shoot(program, out, 640, 1136, beforeLaunch, walk);
    ok = Shoot(program, out, 1280, 720, beforeLaunch, walk) && ok;
    return ok;
}

inline int ShootSizes(const std::string& program, const std::string& out, const std::vector<std::string>& sizes,
                      const std::function<void()>& beforeLaunch, const Walk& walk) {
    if (sizes.empty()) return ShootBoth(program, out, beforeLaunch, walk) ? 0 : 1;
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const std::string& size : sizes) {
        int width = 0, height = 0;
        if (!GalleryShots::ParseSize(size.c_str(), width, height)) {
            std::fprintf(stderr, "%s: a window is WxH, not %s\n", program.c_str(), size.c_str());
            return 2;
        }
        ok = Shoot(program, out, width, height, beforeLaunch, walk) && ok;
    }
    return ok ? 0 : 1;
}

}  // namespace GalleryLaunch
