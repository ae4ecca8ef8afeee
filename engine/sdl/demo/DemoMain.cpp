// treeline-sdl-demo: a test scene on the desktop backend. A click or touch moves a
// square there and counts; the back key (Escape, Backspace) counts and flashes the
// background. Runs with the runner's options (--window, --screenshot, ...).

#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/sdl/Runner.h"

namespace {

using namespace engine;

// Builds its nodes and listeners once in init(); after that the two listeners drive everything,
// each raising its counter, restarting an animation and calling refresh(). Both capture this, so
// they must not run after the layer is gone.
class DemoLayer : public Layer {
public:
    // When the layer fails to initialise, the scene comes back empty rather than null, so the
    // caller has a scene to run either way.
    static IntrusivePtr<Scene> scene() {
        IntrusivePtr<Scene> s = Scene::create();
        IntrusivePtr<DemoLayer> layer = makeIntrusive<DemoLayer>();
        if (!layer || !layer->init()) return s;
        s->addChild(layer);
        return s;
    }

    bool init() override {
        if (!Layer::init()) return false;
        // The layout is computed from the design size once, here, so the resolution must be set
        // before the scene is built.
        Size win = SceneRunner::shared().getDesignSize();
        m_background = ColorLayer::create(Color(24, 64, 40, 255));
        addChild(m_background, 0);

        auto title = SystemText::create("Treeline", "Arial-BoldMT", 32);
        title->setPosition(win.width / 2, win.height - 60);
        addChild(title, 1);
        auto hint = SystemText::create("クリックで四角が動きます", "Arial", 14);
        hint->setPosition(win.width / 2, win.height - 100);
        addChild(hint, 1);
        auto back = SystemText::create("Esc・Backspace：戻るキー", "Arial", 14);
        back->setPosition(win.width / 2, win.height - 124);
        addChild(back, 1);

        // Same wording as refresh() builds with both counters at 0; change the two together.
        m_status = SystemText::create("タッチ 0 回・戻るキー 0 回", "Arial", 16);
        m_status->setPosition(win.width / 2, 60);
        addChild(m_status, 1);

        m_square = ColorLayer::create(Color(250, 200, 60, 255), 40, 40);
        // Subtracts half of the 40-unit side to centre the square: at a design width of 320, x is
        // 140. The touch handler uses the same offset, so a new square size means changing both.
        m_square->setPosition(win.width / 2 - 20, win.height / 2 - 20);
        addChild(m_square, 2);

        auto spinner = ColorLayer::create(Color(255, 255, 255, 160), 24, 24);
        spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
        spinner->setPosition(win.width / 2, 160);
        // A full turn every 2 seconds ends at the angle it began with, so the loop shows no jump.
        spinner->runAction(Loop::create(Rotate::byAngle(2.0f, 360.0f)));
        addChild(spinner, 1);

        setTouchEnabled(true);
        auto touches = TouchListener::create();
        // Touches that begin together count as one, and only the first moves the square. The
        // running move is stopped first, or two moves would set the position at once.
        touches->onTouchesBegan = [this](const std::vector<Touch*>& list, InputEvent*) {
            if (list.empty()) return;
            ++m_touches;
            Vec2 at = list.front()->getLocation();
            m_square->stopAllActions();
            m_square->runAction(Move::toPoint(0.2f, Vec2(at.x - 20, at.y - 20)));
            refresh();
        };
        SceneRunner::shared().inputRouter().attach(touches, this);

        auto keys = KeyListener::create();
        keys->onKeyPressed = [this](KeyCode key, InputEvent*) {
            if (key != KeyCode::Back) return;
            ++m_backs;
            // An unfinished fade has to stop first, or it would go on overwriting the flash
            // colour. The tint ends on 24, 64, 40, the background colour set in init(), so a new
            // colour belongs in both places.
            m_background->stopAllActions();
            m_background->setColor(Color(140, 40, 40));
            m_background->runAction(Tint::toColor(0.4f, 24, 64, 40));
            refresh();
        };
        SceneRunner::shared().inputRouter().attach(keys, this);
        return true;
    }

private:
    void refresh() {
        m_status->setString("タッチ " + std::to_string(m_touches) + " 回・戻るキー " + std::to_string(m_backs) + " 回");
    }

    // Held as members because the listeners and refresh() use them after init() has returned; the
    // other nodes are not touched again.
    IntrusivePtr<ColorLayer> m_background;
    IntrusivePtr<ColorLayer> m_square;
    IntrusivePtr<SystemText> m_status;
    int m_touches = 0;
    int m_backs = 0;
};

// Sets up the view and first scene at launch, then stops frames and sound effects in the
// background and restarts both on return.
class DemoApplication : public AppLifecycle {
public:
    bool onLaunched() override {
        SceneRunner& sceneRunner = SceneRunner::shared();
        Size frame = sceneRunner.view().getFrameSize();
        float height = 568.0f;
        // The design width stays 320, and only frames taller than about 568 / 320 = 1.775 get more
        // height. 640x1136 keeps 568, while 1080x2400 gives 2400 / 3.375, about 711.
        if (frame.height / frame.width > 1.78f) height = frame.height / (frame.width / 320.0f);
        sceneRunner.view().setDesignResolutionSize(320.0f, height, View::ResolutionPolicy::ShowAll);
        sceneRunner.setContentScaleFactor(2.0f);
        sceneRunner.setFrameInterval(1.0 / 60.0);
        // Comes after the resolution call because DemoLayer::init() reads the design size.
        sceneRunner.runFirstScene(DemoLayer::scene());
        return true;
    }
    void onEnterBackground() override {
        SceneRunner::shared().stopFrames();
        // The audio service pointer may be null, so it is checked before use here and on return to
        // the foreground.
        if (services().audio) services().audio->pauseAllEffects();
    }
    void onEnterForeground() override {
        SceneRunner::shared().startFrames();
        if (services().audio) services().audio->resumeAllEffects();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Info);  // the demo tells what the engine does
    engine::sdl::RunnerOptions options;
    std::string error;
    if (!engine::sdl::RunnerOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "treeline-sdl-demo: %s\n%s", error.c_str(), engine::sdl::RunnerOptions::usage());
        return 2;
    }
    // parse() leaves options it does not know in rest, so help is looked for there, before a
    // Runner exists and without opening a window.
    for (const std::string& arg : options.rest) {
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: treeline-sdl-demo [options]\n%s", engine::sdl::RunnerOptions::usage());
            return 0;
        }
    }
    // Locals are destroyed in reverse order, so app goes first, while the runner's services are
    // still installed.
    engine::sdl::Runner runner(options);
    DemoApplication app;
    return runner.run(app);
}
