// treeline-sdl-demo: a test scene on the desktop backend. A click or touch moves a
// square there and counts; the back key (Escape, Backspace) counts and flashes the
// background. Runs with the runner's options (--window, --screenshot, ...).

#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/Runner.h"

namespace {

using namespace engine;

class DemoLayer : public Layer {
public:
    static RefPtr<Scene> scene() {
        RefPtr<Scene> s = Scene::create();
        RefPtr<DemoLayer> layer = makeRef<DemoLayer>();
        if (!layer || !layer->init()) return s;
        s->addChild(layer);
        return s;
    }

    bool init() override {
        if (!Layer::init()) return false;
        Size win = Director::shared().getWinSize();
        m_background = LayerColor::create(Color4B(24, 64, 40, 255));
        addChild(m_background, 0);

        auto title = LabelSystem::create("Treeline", "Arial-BoldMT", 32);
        title->setPosition(win.width / 2, win.height - 60);
        addChild(title, 1);
        auto hint = LabelSystem::create("クリックで四角が動きます", "Arial", 14);
        hint->setPosition(win.width / 2, win.height - 100);
        addChild(hint, 1);
        auto back = LabelSystem::create("Esc・Backspace：戻るキー", "Arial", 14);
        back->setPosition(win.width / 2, win.height - 124);
        addChild(back, 1);

        m_status = LabelSystem::create("タッチ 0 回・戻るキー 0 回", "Arial", 16);
        m_status->setPosition(win.width / 2, 60);
        addChild(m_status, 1);

        m_square = LayerColor::create(Color4B(250, 200, 60, 255), 40, 40);
        m_square->setPosition(win.width / 2 - 20, win.height / 2 - 20);
        addChild(m_square, 2);

        auto spinner = LayerColor::create(Color4B(255, 255, 255, 160), 24, 24);
        spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
        spinner->setPosition(win.width / 2, 160);
        spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
        addChild(spinner, 1);

        setTouchEnabled(true);
        auto touches = EventListenerTouchAllAtOnce::create();
        touches->onTouchesBegan = [this](const std::vector<Touch*>& list, Event*) {
            if (list.empty()) return;
            ++m_touches;
            Vec2 at = list.front()->getLocation();
            m_square->stopAllActions();
            m_square->runAction(MoveTo::create(0.2f, Vec2(at.x - 20, at.y - 20)));
            refresh();
        };
        Director::shared().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode key, Event*) {
            if (key != KeyCode::Back) return;
            ++m_backs;
            m_background->stopAllActions();
            m_background->setColor(Color3B(140, 40, 40));
            m_background->runAction(TintTo::create(0.4f, 24, 64, 40));
            refresh();
        };
        Director::shared().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    void refresh() {
        m_status->setString("タッチ " + std::to_string(m_touches) + " 回・戻るキー " + std::to_string(m_backs) + " 回");
    }

    RefPtr<LayerColor> m_background;
    RefPtr<LayerColor> m_square;
    RefPtr<LabelSystem> m_status;
    int m_touches = 0;
    int m_backs = 0;
};

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director& director = Director::shared();
        Size frame = director.view().getFrameSize();
        float height = 568.0f;
        if (frame.height / frame.width > 1.78f) height = frame.height / (frame.width / 320.0f);
        director.view().setDesignResolutionSize(320.0f, height, View::ResolutionPolicy::ShowAll);
        director.setContentScaleFactor(2.0f);
        director.setAnimationInterval(1.0 / 60.0);
        director.runWithScene(DemoLayer::scene());
        return true;
    }
    void applicationDidEnterBackground() override {
        Director::shared().stopAnimation();
        if (services().audio) services().audio->pauseAllEffects();
    }
    void applicationWillEnterForeground() override {
        Director::shared().startAnimation();
        if (services().audio) services().audio->resumeAllEffects();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::sdl::RunnerOptions options;
    std::string error;
    if (!engine::sdl::RunnerOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "treeline-sdl-demo: %s\n%s", error.c_str(), engine::sdl::RunnerOptions::usage());
        return 2;
    }
    for (const std::string& arg : options.rest) {
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: treeline-sdl-demo [options]\n%s", engine::sdl::RunnerOptions::usage());
            return 0;
        }
    }
    engine::sdl::Runner runner(options);
    DemoApplication app;
    return runner.run(app);
}
