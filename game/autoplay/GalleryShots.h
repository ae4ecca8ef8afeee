#pragma once
// GalleryShots: the screenshot helper of the gallery programs: frames of an
// offscreen desktop window run at 60 per second of game time until something
// shows, then a PNG of the last frame.
//
//   GalleryShots(runner, dir)          shots go to dir/NAME.png; the runner outlives the helper
//   until(pred[, extra, seconds])      frames until pred holds (at most `seconds` of game time), then
//                                      `extra` seconds more; false when it never held
//   shot(name)                         write dir/name.png and say so on stdout; false when it failed
//   failed()                           some shot failed
//   GalleryShots::kFrame               the frame time (1/60 s)
//   GalleryShots::Window(data[, w, h]) the gallery's window: 640 x 1136 pixels unless given, no vsync, the
//                                      game's assets, save files in a fresh directory `data` (emptied first)
//   GalleryShots::Open(runner, program)   open it with the game's design resolution (320 x 568, or as tall as
//                                      a portrait window taller than 16:9, show all, content scale 2); false
//                                      (said on stderr) without a window
//   GalleryShots::ParseSize(text, w, h)   "WxH" into pixels; false when malformed

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

class GalleryShots {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    static engine::sdl::RunnerOptions Window(const std::string& data, int width = 640, int height = 1136) {
        std::filesystem::remove_all(data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.assetRoot = TREELINE_AUTOPLAY_ASSET_DIR;
        options.dataDir = data;
        return options;
    }
    static bool Open(engine::sdl::Runner& runner, const char* program) {
        if (!runner.open()) {
            std::fprintf(stderr, "%s: no window\n", program);
            return false;
        }
        engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
        const engine::Size frame = sceneRunner.view().getFrameSize();
        const bool tall = frame.width > 0.0f && frame.height / frame.width > 1.78f;
        const float height = tall ? frame.height / (frame.width / 320.0f) : 568.0f;
        sceneRunner.view().setDesignResolutionSize(320.0f, height, engine::View::ResolutionPolicy::ShowAll);
        sceneRunner.setContentScaleFactor(2.0f);
        return true;
    }

    static bool ParseSize(const char* text, int& width, int& height) {
        return text && std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
    }

    GalleryShots(engine::sdl::Runner& runner, std::string dir) : m_runner(runner), m_dir(std::move(dir)) {}

    bool until(const std::function<bool()>& pred, float extra = 0.0f, float seconds = 300.0f) {
        for (int i = 0; !pred(); ++i) {
            if (i > seconds * 60.0f) return false;
            m_runner.frame(kFrame);
        }
        for (float t = 0.0f; t < extra; t += kFrame) m_runner.frame(kFrame);
        return true;
    }
    bool shot(const char* name) {
        const std::string path = m_dir + "/" + name + ".png";
        const bool ok = m_runner.screenshot(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        m_failed = m_failed || !ok;
        return ok;
    }
    bool failed() const { return m_failed; }

private:
    engine::sdl::Runner& m_runner;
    std::string m_dir;
    bool m_failed = false;
};
