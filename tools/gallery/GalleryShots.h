#pragma once
// GalleryShots: the screenshot helper of the gallery programs: frames of an
// offscreen desktop window run at 60 per second of game time until something
// shows, taps and back keys as a player gives them, then a PNG of the last frame.
// Everything goes through the engine's desktop runner.
//
//   GalleryShots(runner, dir[, suffix])   shots go to dir/NAME.png (dir/NAME-suffix.png with a suffix);
//                                      the runner outlives the helper
//   setPaced()                         every frame presented and followed by a 2 ms breather, so that
//                                      pages loaded by other threads (web views) arrive while it waits
//   until(pred[, extra, seconds])      frames until pred holds (at most `seconds` of game time), then
//                                      `extra` seconds more; false (said on stdout, and the run counts as
//                                      failed) when it never held
//   wait(seconds)                      frames for that much game time
//   tap(node)                          a touch down and up on the node's position, one frame each; a null
//                                      node is skipped
//   back()                             the back key pressed and released, one frame
//   shot(name)                         write the picture and say so on stdout; false when it failed
//   failed()                           some wait gave up or some shot failed
//   GalleryShots::kFrame               the frame time (1/60 s)
//   GalleryShots::Window(data[, w, h]) the gallery's window: 640 x 1136 pixels unless given, no vsync, the
//                                      game's assets, save files in a fresh directory `data` (emptied first)
//   GalleryShots::Open(runner, program)   open it; false (said on stderr) without a window
//   GalleryShots::UseGameDesign()      the game's design resolution (320 x 568, or as tall as a portrait
//                                      window taller than 16:9, show all, content scale 2),
//                                      for galleries that do not start the application
//   RunningLayer<T>()                  SceneRunner::runningLayer<T>(): the running scene's child of class T,
//                                      or null while a scene change is pending or in its transition
//   GalleryShots::ParseSize(text, w, h)   "WxH" into pixels; false when malformed

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "engine/scene/Node.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

template <class T>
T* RunningLayer() {
    return engine::SceneRunner::shared().runningLayer<T>();
}

class GalleryShots {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    static engine::sdl::RunnerOptions Window(const std::string& data, int width = 640, int height = 1136) {
        std::filesystem::remove_all(data);
        engine::sdl::RunnerOptions options;
        options.windowWidth = width;
        options.windowHeight = height;
        options.vsync = false;
        options.assetRoot = TREELINE_ASSET_DIR;
        options.dataDir = data;
        return options;
    }
    static bool Open(engine::sdl::Runner& runner, const char* program) {
        if (runner.open()) return true;
        std::fprintf(stderr, "%s: no window\n", program);
        return false;
    }
    static void UseGameDesign() {
        engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
        const engine::Size frame = sceneRunner.view().getFrameSize();
        const bool tall = frame.width > 0.0f && frame.height / frame.width > 1.78f;
        const float height = tall ? frame.height / (frame.width / 320.0f) : 568.0f;
        sceneRunner.view().setDesignResolutionSize(320.0f, height, engine::View::ResolutionPolicy::ShowAll);
        sceneRunner.setContentScaleFactor(2.0f);
    }

    static bool ParseSize(const char* text, int& width, int& height) {
        return text && std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
    }

    GalleryShots(engine::sdl::Runner& runner, std::string dir, std::string suffix = "")
        : m_runner(runner), m_dir(std::move(dir)), m_suffix(std::move(suffix)) {}

    void setPaced() { m_paced = true; }

    bool until(const std::function<bool()>& pred, float extra = 0.0f, float seconds = 300.0f) {
        for (int i = 0; !pred(); ++i) {
            if (i > seconds * 60.0f) {
                std::printf("gave up waiting%s%s\n", m_suffix.empty() ? "" : " in ", m_suffix.c_str());
                m_failed = true;
                return false;
            }
            frame();
        }
        wait(extra);
        return true;
    }
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) frame();
    }
    void tap(const engine::Node* node) {
        if (!node) return;
        const engine::Node* parent = node->getParent();
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        frame();
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        frame();
    }
    void back() {
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, true);
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, false);
        frame();
    }
    bool shot(const char* name) {
        const std::string path = m_dir + "/" + name + (m_suffix.empty() ? "" : "-" + m_suffix) + ".png";
        if (m_paced) m_runner.frame(kFrame);  // the web views' last answers drawn too
        const bool ok = m_runner.screenshot(path);
        if (m_paced) m_runner.present();
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        m_failed = m_failed || !ok;
        return ok;
    }
    bool failed() const { return m_failed; }

private:
    void frame() {
        m_runner.frame(kFrame);
        if (!m_paced) return;
        m_runner.present();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    engine::sdl::Runner& m_runner;
    std::string m_dir;
    std::string m_suffix;
    bool m_paced = false;
    bool m_failed = false;
};
