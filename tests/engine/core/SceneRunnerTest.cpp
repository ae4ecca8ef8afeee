/*
 * Checks how View fits a design area into a frame, and how the shared SceneRunner goes from one
 * scene to the next, plainly or by a fade, tiles or a slide. A replaceScene call only leaves a
 * request that a later frame takes up, so the tests ask, run a counted number of frames and then
 * look at the running scene, the draw list or the log. The fixture's frames last 0.1 s, and the
 * frame that starts a transition does not advance it: half of a 1 s transition is reached after 1
 * + 5 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// A scene that writes its lifecycle into a shared log.
class LoggedScene : public Scene {
public:
    // Scenes that are to be run must come from here: the hooks write through m_log unchecked, and
    // it is null until this sets it after creation.
    static IntrusivePtr<LoggedScene> make(std::string name, std::vector<std::string>* log) {
        IntrusivePtr<LoggedScene> s = engine::create<LoggedScene>();
        s->m_name = std::move(name);
        s->m_log = log;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        m_log->push_back(m_name + " enter");
    }
    void onEntryFinished() override {
        Scene::onEntryFinished();
        entryFinished = true;
        m_log->push_back(m_name + " finished");
    }
    void onExitStarted() override {
        Scene::onExitStarted();
        m_log->push_back(m_name + " leaving");
    }
    void onExit() override {
        Scene::onExit();
        m_log->push_back(m_name + " exit");
    }
    bool entryFinished = false;

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

class SceneRunnerTest : public ::testing::Test {
protected:
    SceneRunnerTest() : runner(settings()) {}
    static HeadlessRunner::_tSettings settings() {
        HeadlessRunner::_tSettings s;
        s.frameTime = 0.1f;
        return s;
    }
    std::vector<std::string> log;  // outlives the runner, which ends the scenes that write to it
    HeadlessRunner runner;
};

// ShowAll takes the smaller of the width and height ratios, the margin taken off the height first.
// For the 16:9 phone 1080 / 320 = 3.375 is below 1920 / 568 = 3.380, so the area is 568 * 3.375 =
// 1917 pixels high and the 3 left over give 1.5 above and below. For the tablet the height
// decides, and top is 0.
TEST(View, ShowAllPolicyAndTopMargin) {
    struct Case {
        const char* name;
        float fw, fh, dw, dh, margin;
        float scale, top;
    };
    const Case cases[] = {
        {"16:9 phone, letter-boxed", 1080, 1920, 320, 568, 0, 3.375f, 1.5f},
        {"2:1 phone, exact", 1080, 2160, 320, 640, 0, 3.375f, 0},
        {"tall phone with a cutout margin", 1080, 2280, 320, 2200 / (1080 / 320.0f), 80, 3.375f, 80},
        {"margin under a pixel is ignored", 1080, 1920, 320, 568, 0.5f, 3.375f, 1.5f},
        {"tablet, pillar-boxed", 1536, 2048, 320, 568, 0, 2048 / 568.0f, 0},
    };
    for (const auto& c : cases) {
        View v;
        v.setFrameSize(c.fw, c.fh);
        v.setDesignResolutionSize(c.dw, c.dh, View::ResolutionPolicy::ShowAll, c.margin);
        EXPECT_NEAR(v.getScaleX(), c.scale, 1e-4f) << c.name;
        EXPECT_EQ(v.getScaleX(), v.getScaleY()) << c.name;
        EXPECT_NEAR(v.getViewportRect().origin.y, c.top, 1e-3f) << c.name;
        EXPECT_NEAR(v.getViewportRect().getMidX(), c.fw / 2, 1e-3f) << c.name;
        EXPECT_EQ(v.getVisibleSize(), Size(c.dw, c.dh)) << c.name;
        // Pixels count down from the top and design units up from the bottom, so the viewport's
        // top left corner has to come out as (0, dh), not (0, 0).
        Vec2 topLeft = v.pixelToDesign(Vec2(v.getViewportRect().origin.x, c.top));
        EXPECT_NEAR(topLeft.x, 0, 1e-3f) << c.name;
        EXPECT_NEAR(topLeft.y, c.dh, 1e-3f) << c.name;
        Vec2 p = v.designToPixel(v.pixelToDesign(Vec2(123, 456)));
        EXPECT_NEAR(p.x, 123, 1e-3f) << c.name;
        EXPECT_NEAR(p.y, 456, 1e-3f) << c.name;
    }
}

TEST_F(SceneRunnerTest, FadeHidesTheIncomingSceneUntilHalfwayAndNotifiesAtTheEnd) {
    auto a = LoggedScene::make("a", &log);
    auto b = LoggedScene::make("b", &log);
    SceneRunner& d = SceneRunner::shared();
    d.runFirstScene(a);
    EXPECT_TRUE(a->entryFinished);
    int aSteps = 0;
    a->schedule([&](float) { ++aSteps; }, "step");
    log.clear();
    ASSERT_TRUE(d.replaceScene(SceneTransition::fade(0.6f, b, Color::BLACK)));
    EXPECT_EQ(d.getRunningScene(), a.get());  // deferred to the frame
    runner.runFrames(1);
    auto* t = dynamic_cast<SceneTransition*>(d.getRunningScene());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getInScene(), b.get());
    EXPECT_EQ(t->getOutScene(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a leaving", "b enter"}));
    EXPECT_FALSE(b->isVisible());
    runner.runFrames(3);  // 0.3 s of 0.6
    // The scenes swap visibility at the midpoint, when the fade's colour covers them fully, so the
    // swap itself is not seen.
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->entryFinished);
    // Brings the fade to 0.5 s, one frame short of its end. The next frame reaches 0.6 s, and only
    // by then is b told that its entry is over.
    runner.runFrames(2);
    EXPECT_FALSE(b->entryFinished);
    runner.runFrames(1);
    EXPECT_TRUE(b->entryFinished);
    EXPECT_EQ(d.getRunningScene(), b.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a leaving", "b enter", "a exit", "b finished"}));
    // The frame that started the fade, then the six frames of the fade: the outgoing
    // scene keeps its steps until it has left, and none after.
    EXPECT_EQ(aSteps, 7);
    runner.runFrames(2);
    EXPECT_EQ(aSteps, 7);
}

// A scripted player asks for the layer of the screen it acts on: there is none
// while the change to another screen waits or runs, and then the new screen's.
TEST_F(SceneRunnerTest, TheRunningLayerIsTheSettledScenesOnly) {
    struct Menu : Layer {};
    struct Game : Layer {};
    SceneRunner& d = SceneRunner::shared();
    EXPECT_EQ(d.runningLayer<Menu>(), nullptr) << "no scene yet";
    auto a = Scene::create();
    auto menu = engine::create<Menu>();
    a->addChild(ColorLayer::create(Color::BLACK));  // the first child of the class asked for, not the first
    a->addChild(menu);
    d.runFirstScene(a);
    EXPECT_EQ(d.runningLayer<Menu>(), menu.get());
    EXPECT_EQ(d.runningLayer<Game>(), nullptr);
    auto b = Scene::create();
    auto game = engine::create<Game>();
    b->addChild(game);
    ASSERT_TRUE(d.replaceScene(SceneTransition::fade(0.5f, b)));
    EXPECT_EQ(d.runningLayer<Menu>(), nullptr) << "the change is pending";
    runner.runFrames(1);
    EXPECT_EQ(d.runningLayer<Game>(), nullptr) << "in the transition";
    runner.runFrames(10);
    EXPECT_EQ(d.runningLayer<Game>(), game.get());
    EXPECT_EQ(d.runningLayer<Menu>(), nullptr);
}

TEST_F(SceneRunnerTest, FadeDrawsTheColourOverTheScenes) {
    auto a = Scene::create();
    a->addChild(ColorLayer::create(Color(0, 0, 255, 255)));
    SceneRunner::shared().runFirstScene(a);
    SceneRunner::shared().replaceScene(SceneTransition::fade(1.0f, Scene::create(), Color(255, 0, 0)));
    runner.runFrames(3);  // progress 0.2: the blue scene under red at 40 %
    const DrawList& dl = SceneRunner::shared().drawList();
    // Two quads of four vertices: the scene's first, then the fade's, which lies on top. The cover
    // is full at half time, so at progress 0.2 its alpha is 0.2 / 0.5 = 0.4, and 0.4 * 255 = 102.
    ASSERT_EQ(dl.vertices.size(), 8u);
    EXPECT_EQ(dl.vertices[0].b, 255);
    EXPECT_EQ(dl.vertices[4].r, 255);
    EXPECT_EQ(dl.vertices[4].a, 102);
}

// The first request wins: the later one gets false and its scene is not entered. Once a frame has
// taken up the first, a new request is accepted.
TEST_F(SceneRunnerTest, ASecondReplacementInTheSameFrameIsIgnored) {
    auto a = LoggedScene::make("a", &log);
    auto b = LoggedScene::make("b", &log);
    auto c = LoggedScene::make("c", &log);
    SceneRunner::shared().runFirstScene(a);
    EXPECT_TRUE(SceneRunner::shared().replaceScene(b));
    EXPECT_FALSE(SceneRunner::shared().replaceScene(c));
    runner.runFrames(1);
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), b.get());
    EXPECT_TRUE(b->entryFinished);
    EXPECT_FALSE(c->isRunning());
    EXPECT_TRUE(SceneRunner::shared().replaceScene(c));  // the next frame may ask again
}

// A transition cut short still gives its closing notices before the next one starts: a exits and
// b's entry finishes, and only then does b begin to leave for c.
TEST_F(SceneRunnerTest, ReplacingDuringATransitionEndsItFirst) {
    auto a = LoggedScene::make("a", &log);
    auto b = LoggedScene::make("b", &log);
    auto c = LoggedScene::make("c", &log);
    SceneRunner::shared().runFirstScene(a);
    SceneRunner::shared().replaceScene(SceneTransition::fade(1.0f, b));
    runner.runFrames(2);
    log.clear();
    SceneRunner::shared().replaceScene(SceneTransition::fade(1.0f, c));
    runner.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a exit", "b finished", "b leaving", "c enter"}));
    runner.runFrames(10);
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), c.get());
    EXPECT_FALSE(b->isRunning());
}

TEST_F(SceneRunnerTest, TilesVanishFromTheBottomLeft) {
    struct Case {
        int row;
        float progress;
        int gone;
    };
    // 12 columns, 22 rows: 33 steps of the wave.
    const Case cases[] = {{0, 0.0f, 0},  {0, 1 / 33.0f, 1}, {0, 0.5f, 12},
                          {5, 0.25f, 3}, {21, 0.5f, 0},     {21, 1.0f, 12}};
    for (const auto& c : cases) {
        // Each row starts one step after the row below it, so a row has lost the steps taken less
        // its own number, kept within 0 and 12. Row 5 at 0.25 is 8.25 - 5, three whole tiles; row
        // 0 at 0.5 would be 16 and stops at 12; row 21 at 0.5 is below zero and gives 0.
        EXPECT_EQ(SceneTransition::tilesGone(c.row, 12, 22, c.progress), c.gone)
            << c.row << " at " << c.progress;
    }
    auto a = Scene::create();
    a->addChild(ColorLayer::create(Color(0, 0, 255, 255)));
    auto b = Scene::create();
    b->addChild(ColorLayer::create(Color(0, 255, 0, 255)));
    SceneRunner::shared().runFirstScene(a);
    SceneRunner::shared().replaceScene(SceneTransition::tiles(1.0f, b));
    runner.runFrames(6);  // half way
    const DrawList& dl = SceneRunner::shared().drawList();
    auto whole = [&dl](const ClipRect& c) {
        return c.x == dl.designArea.x && c.y == dl.designArea.y && c.w == dl.designArea.w && c.h == dl.designArea.h;
    };
    EXPECT_TRUE(whole(dl.commands.front().clip));  // the incoming scene, its whole design area
    // What is left of the outgoing scene: one strip per row, each starting further
    // right the lower the row; the bottom rows are gone altogether.
    std::vector<ClipRect> strips;
    for (const auto& cmd : dl.commands) {
        if (!whole(cmd.clip)) strips.push_back(cmd.clip);
    }
    ASSERT_GT(strips.size(), 1u);
    for (size_t i = 1; i < strips.size(); ++i) {
        EXPECT_LT(strips[i].y, strips[i - 1].y);  // drawn from the bottom row up
        // Not strictly less: about 16 of the 33 steps are taken, so the upper rows have lost
        // nothing and all start at the same x. Rows 0 to 4 have lost all 12 tiles and give no
        // strip.
        EXPECT_LE(strips[i].x, strips[i - 1].x);
    }
    EXPECT_GT(strips.front().x, 0);
    EXPECT_EQ(strips.back().x, 0);
    EXPECT_LT(strips.front().y + strips.front().h, 1136);
    runner.runFrames(6);
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), b.get());
    EXPECT_EQ(SceneRunner::shared().drawList().commands.size(), 1u);
}

TEST_F(SceneRunnerTest, SlideInFromEitherSideKeepsBothScenesVisible) {
    const struct {
        SceneTransition::Kind kind;
        float halfway;  // the incoming scene's x halfway through
    } cases[] = {{SceneTransition::Kind::SlideFromLeft, -160.0f}, {SceneTransition::Kind::SlideFromRight, 160.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halfway);
        // The cases share one SceneRunner, so the scene that the last pass left running has to go
        // before the next pass runs its first.
        SceneRunner::shared().reset();
        auto a = Scene::create();
        auto b = Scene::create();
        SceneRunner::shared().runFirstScene(a);
        auto slide = c.kind == SceneTransition::Kind::SlideFromLeft ? SceneTransition::slideFromLeft(0.4f, b)
                                                                     : SceneTransition::slideFromRight(0.4f, b);
        EXPECT_EQ(slide->getKind(), c.kind);
        SceneRunner::shared().replaceScene(slide);
        // One frame to start and two of 0.1 s make 0.2 of the 0.4 s, which puts b half of the 320
        // units away from its place.
        runner.runFrames(3);
        EXPECT_TRUE(b->isVisible());
        EXPECT_NEAR(b->getPositionX(), c.halfway, 1e-3f);
        runner.runFrames(2);
        EXPECT_EQ(SceneRunner::shared().getRunningScene(), b.get());
        EXPECT_EQ(b->getPositionX(), 0.0f);
    }
}

// An HTTP client whose answers arrive when the test says; dispatch order is logged.
class ScriptedHttp : public HttpClient {
public:
    explicit ScriptedHttp(std::vector<std::string>* log) : m_log(log) {}
    // Only queues the request: nothing is answered until dispatchAnswers runs, so the answer lands
    // in that phase of the frame.
    void post(HttpRequest request) override { m_pending.push_back(std::move(request)); }
    void dispatchAnswers() override {
        m_log->push_back("http");
        // The list is taken over before the loop, so a handler that posts again adds to m_pending
        // and not to the vector being walked; its request waits for the next dispatch.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& r : pending) {
            HttpAnswer a;
            a.succeeded = true;
            a.status = 200;
            r.onAnswer(a);
        }
    }
    void cancelAll() override { m_pending.clear(); }
    int pending() const override { return static_cast<int>(m_pending.size()); }

private:
    std::vector<std::string>* m_log;
    std::vector<HttpRequest> m_pending;
};

// Something waits for each phase of a single frame: a touch, an HTTP answer, a step, and a scene
// change that the step itself asks for. As b is entered in that same frame, changes are applied
// after the steps.
TEST(SceneRunnerFrame, PhasesRunInTheirFixedOrder) {
    std::vector<std::string> log;  // declared before the runner: it outlives the scenes
    // The runner gets this as a bare pointer, so it is declared first and destroyed after it.
    ScriptedHttp http(&log);
    HeadlessRunner::_tSettings s;
    s.http = &http;
    HeadlessRunner runner(s);
    auto a = Scene::create();
    auto listener = TouchListener::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>&, InputEvent*) { log.push_back("input"); };
    SceneRunner::shared().inputRouter().attach(listener, a.get());
    a->schedule(
        [&](float) {
            log.push_back("step");
            if (!SceneRunner::shared().isSceneChangePending())
                SceneRunner::shared().replaceScene(LoggedScene::make("b", &log));
        },
        "step");
    SceneRunner::shared().runFirstScene(a);
    http.post({"http://x", "", {}, 1, 1, "", [&](const HttpAnswer&) { log.push_back("answer"); }});
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"input", "http", "answer", "step", "b enter", "b finished"}));
}

// Stopped frames do not drop a replacement but leave it waiting: three of them change nothing, and
// the first frame after startFrames takes it up and ends a.
TEST_F(SceneRunnerTest, StoppedLoopRunsNothingAndResetEndsTheScene) {
    auto a = LoggedScene::make("a", &log);
    SceneRunner::shared().runFirstScene(a);
    SceneRunner::shared().stopFrames();
    EXPECT_FALSE(SceneRunner::shared().isRunningFrames());
    SceneRunner::shared().replaceScene(Scene::create());
    runner.runFrames(3);
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), a.get());
    SceneRunner::shared().startFrames();
    runner.runFrames(1);
    EXPECT_NE(SceneRunner::shared().getRunningScene(), a.get());
    EXPECT_FALSE(a->isRunning());
}

}  // namespace
