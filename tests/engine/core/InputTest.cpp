/*
 * Feeds touches, keys and scrolls to the SceneRunner and checks which listeners hear them, in what
 * order and at which coordinates. Listeners are attached to nodes through the input router, and
 * the place of a node in the tree decides when its turn comes. Handlers write into a log or a
 * local list, which the tests read after running a frame to deliver what was sent. Several tests
 * send more than one event before that frame, so they also pin down that events keep their order
 * and are not merged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        SceneRunner::shared().runFirstScene(scene);
    }
    void TearDown() override { scene.reset(); }

    // A node with a touch listener that logs "<name> <phase> <n touches>" and may stop the event.
    IntrusivePtr<Node> listening(const std::string& name, Node* parent, int z, bool stop = false) {
        auto n = Node::create();
        auto l = TouchListener::create();
        // Builds one handler for each phase. The inner lambda copies name, stop and phase because
        // it is called long after this function has returned; phase points to a string literal, so
        // the pointer stays valid.
        auto note = [this, name, stop](const char* phase) {
            return [this, name, stop, phase](const std::vector<Touch*>& t, InputEvent* e) {
                log.push_back(name + " " + phase + " " + std::to_string(t.size()));
                if (stop) e->stopPropagation();
            };
        };
        l->onTouchesBegan = note("began");
        l->onTouchesMoved = note("moved");
        l->onTouchesEnded = note("ended");
        l->onTouchesCancelled = note("cancelled");
        // Attaching comes before the node joins the tree: the router accepts a node that has no
        // parent yet.
        SceneRunner::shared().inputRouter().attach(l, n.get());
        parent->addChild(n, z);
        return n;
    }

    std::vector<std::string> log;
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene;
};

TEST_F(InputTest, TopmostListenersHearFirstAndTheOverlayBeforeAnyScene) {
    // The order is the reverse of drawing order. "high" beats all of "low" by its z, children come
    // before their own parent since they lie on top of it, and the overlay precedes the whole
    // scene.
    auto low = listening("low", scene.get(), 1);
    auto high = listening("high", scene.get(), 2);
    auto child = listening("child-of-low", low.get(), 0);
    auto over = listening("overlay", SceneRunner::shared().overlay(), 0);
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"overlay began 1", "high began 1", "child-of-low began 1",
                                             "low began 1"}));
}

TEST_F(InputTest, StoppingAnEventHidesItFromListenersBelow) {
    auto low = listening("low", scene.get(), 1);
    // This handler still logs its own call before it stops the event, so the log holds one line
    // and not none.
    auto high = listening("high", scene.get(), 2, true);
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"high began 1"}));
}

TEST_F(InputTest, OnlyRunningUnpausedTouchEnabledNodesHear) {
    // This scene is never run, so its nodes are not running either.
    auto other = Scene::create();
    auto offstage = listening("offstage", other.get(), 0);
    auto paused = listening("paused", scene.get(), 0);
    auto disabled = listening("disabled", scene.get(), 0);
    auto hidden = listening("hidden", scene.get(), 0);
    auto pausedChild = listening("child-of-paused", paused.get(), 0);
    // Pausing covers this node alone: its child still hears the touch.
    paused->pause();
    disabled->setTouchEnabled(false);
    hidden->setVisible(false);  // visibility is the screen's own test
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    // All three siblings have z 0, and among equals the one added last is on top. So "hidden"
    // comes first, then the child of "paused", which was added earlier.
    EXPECT_EQ(log, (std::vector<std::string>{"hidden began 1", "child-of-paused began 1"}));
}

TEST_F(InputTest, SeveralTouchesTravelTogetherAndKeepTheirHistory) {
    std::vector<Vec2> starts, previous, now;
    auto n = Node::create();
    auto l = TouchListener::create();
    l->onTouchesMoved = [&](const std::vector<Touch*>& touches, InputEvent*) {
        for (Touch* t : touches) {
            starts.push_back(t->getStartLocation());
            previous.push_back(t->getPreviousLocation());
            now.push_back(t->getLocation());
        }
    };
    SceneRunner::shared().inputRouter().attach(l, n.get());
    scene->addChild(n);
    runner.touches(Touch::Phase::Began, {{1, Vec2(10, 20)}, {2, Vec2(100, 200)}});
    runner.touches(Touch::Phase::Moved, {{1, Vec2(12, 25)}, {2, Vec2(90, 210)}});
    // Touch 1 is missing here, which means it did not move, not that it ended: two touches are
    // still live afterwards.
    runner.touches(Touch::Phase::Moved, {{2, Vec2(80, 220)}});
    runner.runFrames(1);
    // Two touches from the first move and one from the second. Moves within one frame are
    // delivered one by one, not reduced to the latest.
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], Vec2(12, 25));
    EXPECT_EQ(previous[0], Vec2(10, 20));
    EXPECT_EQ(starts[2], Vec2(100, 200));
    // The previous location is that of the last event for this touch, (90, 210), while the start
    // stays at the (100, 200) of its Began.
    EXPECT_EQ(previous[2], Vec2(90, 210));
    EXPECT_EQ(SceneRunner::shared().inputRouter().liveTouchCount(), 2u);
    runner.touches(Touch::Phase::Ended, {{1, Vec2(12, 25)}, {2, Vec2(80, 220)}});
    runner.runFrames(1);
    EXPECT_EQ(SceneRunner::shared().inputRouter().liveTouchCount(), 0u);
}

TEST_F(InputTest, TouchesInFramebufferPixelsArriveInDesignUnits) {
    Vec2 got;
    auto n = Node::create();
    auto l = TouchListener::create();
    l->onTouchesBegan = [&](const std::vector<Touch*>& t, InputEvent*) { got = t[0]->getLocation(); };
    SceneRunner::shared().inputRouter().attach(l, n.get());
    scene->addChild(n);
    // Pixels count from the top left and design units from the bottom left: x is 100 / 2 = 50, y
    // is (1136 - 136) / 2 = 500.
    SceneRunner::shared().queueTouches(Touch::Phase::Began, {{0, 100.0f, 136.0f}});  // 640 x 1136 px, scale 2
    runner.runFrames(1);
    EXPECT_EQ(got, Vec2(50, 500));
}

TEST_F(InputTest, BackKeyReachesKeyListenersAndTouchesWaitForTheEndOfATransition) {
    std::vector<std::string> keys;
    auto layer = Layer::create();
    auto kl = KeyListener::create();
    kl->onKeyPressed = [&](KeyCode k, InputEvent*) { keys.push_back(k == KeyCode::Back ? "back" : "other"); };
    SceneRunner::shared().inputRouter().attach(kl, layer.get());
    auto next = Scene::create();
    next->addChild(layer);
    auto touched = listening("next", next.get(), 0);
    SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, next));
    // One frame gets the fade going; the input below then falls into the middle of it.
    runner.runFrames(1);
    runner.pressKey(KeyCode::Back);
    runner.pressKey(KeyCode::Enter);
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    EXPECT_EQ(keys, (std::vector<std::string>{"back", "other"}));  // keys go to the incoming scene
    EXPECT_TRUE(log.empty());                                      // touches do not
    // Forty frames take the fade past its 0.5 s. The touch swallowed during it is not delivered
    // late, as the log afterwards holds only the new one.
    runner.runFrames(40);
    runner.touchBegan(Vec2(10, 10), 5);
    runner.runFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"next began 1"}));
}

TEST_F(InputTest, ListenersGoAwayWithTheirNode) {
    auto n = listening("n", scene.get(), 0);
    // Removal drops the parent's reference and the reset below the last one. The listener is never
    // detached by hand, so the router has to cope with a node that has died.
    n->removeFromParent();
    Node* raw = n.get();
    n.reset();  // the node dies while the dispatcher knows nothing of it
    (void)raw;
    runner.touchBegan(Vec2(10, 10));
    runner.runFrames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, ScrollsArriveInDesignUnitsTopFirstInOrderWithTouches) {
    struct Heard {
        std::string who;
        Vec2 at;
        float dy;
    };
    std::vector<Heard> heard;
    // The scroll counterpart of listening(). The list is captured by reference and outlives the
    // frames run here; name and stop are copied because the handler runs after this lambda has
    // returned.
    auto wheel = [&](const std::string& name, Node* parent, int z, bool stop) {
        auto n = Node::create();
        auto l = ScrollListener::create();
        l->onScroll = [&heard, name, stop](const Vec2& at, float dy, InputEvent* e) {
            heard.push_back({name, at, dy});
            if (stop) e->stopPropagation();
        };
        SceneRunner::shared().inputRouter().attach(l, n.get());
        parent->addChild(n, z);
        return n;
    };
    auto low = wheel("low", scene.get(), 1, false);
    auto high = wheel("high", scene.get(), 2, false);
    auto touched = listening("touch", scene.get(), 0);
    // Pixels of a 640 x 1136 frame at scale 2; queued between two touches.
    runner.touchBegan(Vec2(10, 10));
    // The position goes through the same conversion as touches, (100, 136) to (50, 500), while the
    // scroll amount arrives unchanged at -1.5.
    SceneRunner::shared().queueScroll(Vec2(100.0f, 136.0f), -1.5f);
    runner.touchEnded(Vec2(10, 10));
    runner.runFrames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].who, "high");
    EXPECT_EQ(heard[1].who, "low");
    EXPECT_EQ(heard[0].at, Vec2(50, 500));
    EXPECT_FLOAT_EQ(heard[0].dy, -1.5f);
    // The touch listener gets both touches around the scroll, and nothing for the scroll itself.
    EXPECT_EQ(log, (std::vector<std::string>{"touch began 1", "touch ended 1"}));

    struct Case {
        const char* what;
        std::function<void()> setup;
        std::vector<std::string> who;  // listeners that hear the next scroll
    };
    // The cases build on each other and cannot be reordered. First "high" is replaced by a node
    // that stops the event, then it is switched off and so no longer shields "low", and last "low"
    // is paused and nobody is left.
    const std::vector<Case> cases = {
        {"high stops it",
         [&] {
             high->removeFromParent();
             high = wheel("high", scene.get(), 2, true);
         },
         {"high"}},
        {"high no longer touch enabled", [&] { high->setTouchEnabled(false); }, {"low"}},
        {"low paused too", [&] { low->pause(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        // Cleared after the setup, so that only the scroll below counts.
        heard.clear();
        runner.scroll(Vec2(10, 10), 1.0f);
        runner.runFrames(1);
        std::vector<std::string> who;
        for (const Heard& h : heard) who.push_back(h.who);
        EXPECT_EQ(who, c.who);
    }

    // While a transition runs, scrolls reach nobody (like touches).
    low->resume();
    // With "low" resumed it could hear again, so the silence below is due to the transition and
    // not to the pause.
    auto next = Scene::create();
    auto incoming = wheel("incoming", next.get(), 0, false);
    SceneRunner::shared().replaceScene(SceneTransition::fade(0.5f, next));
    runner.runFrames(1);
    heard.clear();
    runner.scroll(Vec2(10, 10), 1.0f);
    runner.runFrames(1);
    EXPECT_TRUE(heard.empty());
    runner.runFrames(40);
    runner.scroll(Vec2(10, 10), 1.0f);
    runner.runFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].who, "incoming");
}

}  // namespace
