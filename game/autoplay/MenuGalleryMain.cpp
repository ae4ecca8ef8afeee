// treeline-menu-gallery OUTDIR [WxH ...]: starts the game as a fresh install in an offscreen
// window, walks the menus by touches and writes the screenshots of the menu
// gallery as PNG files, each at 640x1136 and at a landscape 1280x720 window (or at the sizes given):
// logo, title, title-menu-open, quit-dialog, sound-settings, mode-select-first-run,
// howto, mode-select, mode-select-notice, level-panel. No ranking service is
// reached (the logo goes on to the title once the sign-in has failed). Run it
// with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy) on a machine without
// a display.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "ExitAdInterface_Desktop.h"
#include "GameApplication.h"
#include "HowtoScene.h"
#include "LogoScene.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "SoundLayer.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The running scene's first direct child of type T, or null. It is also null while a scene change
// is pending or a transition runs, so callers wait until the new scene has settled and never act
// on one that is leaving.
template <class T>
T* Running() {
    engine::SceneRunner& runner = engine::SceneRunner::shared();
    if (runner.isInTransition() || runner.isSceneChangePending()) return nullptr;
    engine::Scene* scene = runner.getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

// Drives the borrowed runner frame by frame. Its failure flag is never cleared, so one missed wait
// or failed picture marks the whole window size as failed while the walk goes on.
class Gallery {
public:
    Gallery(engine::sdl::Runner& runner, std::string dir, std::string suffix)
        : m_runner(runner), m_dir(std::move(dir)), m_suffix(std::move(suffix)) {}

    // Frames until pred holds (at most `seconds`), then `extra` seconds more; false when it never held.
    bool until(const std::function<bool()>& pred, float extra = 0.0f, float seconds = 60.0f) {
        // The condition is tested before each frame, so one that already holds costs none. With 60
        // seconds the loop gives up after 3601 frames.
        for (int i = 0; !pred(); ++i) {
            if (i > seconds * 60.0f) {
                std::printf("gave up waiting (%s)\n", m_suffix.c_str());
                m_failed = true;
                return false;
            }
            m_runner.frame(kFrame);
        }
        wait(extra);
        return true;
    }
    void wait(float seconds) {
        // Rounds up to whole frames: 0.04 s runs three, 0 runs none.
        for (float t = 0.0f; t < seconds; t += kFrame) m_runner.frame(kFrame);
    }
    void tap(const engine::Node* node) {
        // A missing button is skipped quietly; the next until() then reports that the expected
        // screen never came.
        if (!node) return;
        const engine::Node* parent = node->getParent();
        // A node's position is relative to its parent, so the parent converts it. The touch queue
        // takes window pixels, hence the second conversion, which makes the same tap work at each
        // window size.
        const engine::Vec2 world =
            parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Began, {{1, p.x, p.y}});
        // A frame between press and release lets the game see them as two events.
        m_runner.frame(kFrame);
        engine::SceneRunner::shared().queueTouches(engine::Touch::Phase::Ended, {{1, p.x, p.y}});
        m_runner.frame(kFrame);
    }
    void back() {
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, true);
        engine::SceneRunner::shared().queueKey(engine::KeyCode::Back, false);
        m_runner.frame(kFrame);
    }
    void shot(const char* name) {
        // The size is part of the name, as in title-640x1136.png, so several sizes can share one
        // directory.
        const std::string path = m_dir + "/" + name + "-" + m_suffix + ".png";
        const bool ok = m_runner.screenshot(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        m_failed = m_failed || !ok;
    }
    bool failed() const { return m_failed; }

private:
    engine::sdl::Runner& m_runner;
    std::string m_dir;
    std::string m_suffix;
    bool m_failed = false;
};

bool TitleIdle() {
    TitleScene* title = Running<TitleScene>();
    // The state alone isn't enough: the title must also accept touches, or the next tap would be
    // lost.
    return title && title->getState() == 13 && title->isTouchEnabled();
}

template <class T>
bool InState(int state) {
    T* layer = Running<T>();
    return layer && layer->getState() == state;
}

// One whole life of the game at one window size, from launch to teardown. The result is false when
// the window did not open, a wait ran out or a picture could not be written.
bool Shoot(const std::string& out, int width, int height) {
    const std::string data = (std::filesystem::temp_directory_path() / "treeline-menu-gallery-data").string();
    // Clears what an interrupted run may have left, since old save files would change which
    // screens appear.
    std::filesystem::remove_all(data);

    engine::sdl::RunnerOptions options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.vsync = false;
    options.assetRoot = TREELINE_AUTOPLAY_ASSET_DIR;
    options.dataDir = data;
    engine::sdl::Runner runner(options);
    if (!runner.open()) {
        std::fprintf(stderr, "treeline-menu-gallery: no window\n");
        return false;
    }
    bool ok = true;
    {
        // Each window size starts as a fresh install, as a new process would.
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        TitleScene::ResetRun();
        GameApplication::_tSettings settings;
        settings.ads = false;
        settings.rankingUrl = "http://127.0.0.1:9";  // nothing listens: the sign-in fails at once
        settings.playerName = "ギャラリー";           // a name of its own: no registration screen first
        // Does nothing, so a quit asked for by the game doesn't end the walk.
        settings.quit = [] {};
        GameApplication app(settings);
        runner.setApplication(&app);
        app.onLaunched();

        Gallery g(runner, out, std::to_string(width) + "x" + std::to_string(height));
        g.wait(0.3f);
        g.shot("logo");
        if (g.until(TitleIdle, 0.5f)) g.shot("title");
        // This pointer is used up to the start tap below. The steps between stay on the title and
        // open its panels over it, so it remains valid that long.
        TitleScene* title = Running<TitleScene>();
        if (title) {
            g.tap(title->getChildByTag(TitleScene::TAG_MENU));
            g.wait(0.4f);
            g.shot("title-menu-open");
            g.back();
            g.wait(0.2f);
            g.shot("quit-dialog");
            // The second press leaves the quit dialog, so that the sound button can be reached.
            g.back();
            g.tap(title->getChildByTag(TitleScene::TAG_SOUND));
            g.wait(0.5f);
            g.shot("sound-settings");
            if (SoundLayer* sound = title->getChildByTag<SoundLayer>(TitleScene::TAG_SOUND_PANEL))
                g.tap(sound->getChildByTag(SoundLayer::TAG_BACK));
            // The start button is tapped only after the title is idle again, with the sound panel
            // gone.
            g.until(TitleIdle, 0.1f);
            g.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
        }
        // The same scene is photographed in three states: 8 here on the first run, then 2 with the
        // notice and 6 without it. Waiting for the number keeps each picture from showing the
        // wrong one.
        if (g.until([] { return InState<ModeSelectScene>(8); }, 0.3f)) g.shot("mode-select-first-run");
        if (ModeSelectScene* select = Running<ModeSelectScene>())
            g.tap(select->getChildByTag(ModeSelectScene::TAG_NORMAL));
        if (g.until([] { return InState<HowtoScene>(2); }, 0.3f)) g.shot("howto");

        // A player who has played for a while: the first game done, Lv99 up to
        // level 100 with every checkpoint, some challenge points.
        DataSystem& system = DataSystemManager::getInstance()->getData();
        // Changed in memory only, before the new scene is made, so that the mode selection is
        // built from these values.
        system.m_firstRun = 0;
        system.m_noticeVersion = 0;
        system.m_lv99Checkpoint = 90;
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = 100;
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint =
            135;
        // Leaves the howto screen directly instead of playing the first game. The wait below also
        // covers the change of scene, as Running() gives null until it is over.
        engine::SceneRunner::shared().replaceScene(ModeSelectScene::scene());
        if (g.until([] { return InState<ModeSelectScene>(2); }, 0.3f)) g.shot("mode-select-notice");
        if (ModeSelectScene* select = Running<ModeSelectScene>())
            g.tap(select->getChildByTag(ModeSelectScene::TAG_NOTICE_CLOSE));
        if (g.until([] { return InState<ModeSelectScene>(6); }, 0.3f)) g.shot("mode-select");
        if (ModeSelectScene* select = Running<ModeSelectScene>()) {
            g.tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
            g.wait(0.4f);
            g.shot("level-panel");
            // The panel exists only if the Lv99 tap opened it; otherwise the first-page picture is
            // left out.
            if (ModeLayer* panel = select->getModeLayer()) {
                g.tap(panel->getChildByTag(ModeLayer::TAG_LEFT));
                g.wait(0.1f);
                g.shot("level-panel-first-page");
            }
        }
        // Read here because the gallery helper ends with this block.
        ok = !g.failed();
        // The scenes go first and the runner lets go of the application next, both while app still
        // exists; it is destroyed at the end of the block.
        engine::SceneRunner::shared().reset();
        runner.setApplication(nullptr);
    }
    std::filesystem::remove_all(data);
    return ok;
}

}  // namespace

// Returns 0 when all pictures were written, 1 when some failed and 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-menu-gallery OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    if (argc == 2) {
        bool ok = Shoot(out, 640, 1136);
        // Shoot() stands before the &&, so the second size is taken even when the first one
        // failed.
        ok = Shoot(out, 1280, 720) && ok;
        return ok ? 0 : 1;
    }
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        int width = 0, height = 0;
        // "640" alone gives one number and "0x720" a zero width, so both are refused. Sizes are
        // checked as they come up: a bad one ends the run after the earlier ones have been shot.
        if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "treeline-menu-gallery: a window is WxH, not %s\n", argv[i]);
            return 2;
        }
        ok = Shoot(out, width, height) && ok;
    }
    return ok ? 0 : 1;
}
