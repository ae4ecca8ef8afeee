/*
 * Pins down when scheduled callbacks run and which time step they get, by running frames instead
 * of calling the scheduler directly. The fixture puts one node into a running scene; the tests
 * hang callbacks on nodes of that scene or on SceneRunner's own scheduler, advance with runFrames
 * and count the calls. The expected numbers rest on the runner's default frame of 1/60 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        SceneRunner::shared().runFirstScene(scene);
    }
    HeadlessRunner runner;
    IntrusivePtr<Scene> scene;
    IntrusivePtr<Node> node;
};

TEST_F(SchedulerTest, IntervalsFireAtMostOncePerFrameWithTheTimeSinceTheLastCall) {
    struct Case {
        const char* name;
        float interval;
        int frames;
        int calls;
        float firstDt;
    };
    const float frame = 1.0f / 60.0f;
    const Case cases[] = {
        {"every frame", 0.0f, 10, 10, frame},
        {"0.016 s with 1/60 frames is every frame", 0.016f, 10, 10, frame},
        {"0.05 s is every third frame", 0.05f, 12, 4, 3 * frame},
        {"0.5 s", 0.5f, 60, 2, 0.5f},
    };
    // Three frames make 0.05 s, so 12 give 4 calls; 30 make 0.5 s, so 60 give 2. Were each call
    // one frame late, the last would be lost. An interval shorter than a frame still gets the
    // whole frame's time.
    for (const auto& c : cases) {
        std::vector<float> dts;
        node->schedule([&](float dt) { dts.push_back(dt); }, "s", c.interval);
        runner.runFrames(c.frames);
        // Must happen before dts leaves scope, since the callback holds a reference to it.
        node->unschedule("s");
        ASSERT_EQ(static_cast<int>(dts.size()), c.calls) << c.name;
        EXPECT_NEAR(dts[0], c.firstDt, 1e-5f) << c.name;
    }
}

TEST_F(SchedulerTest, ScheduledStepsRunInDrawOrderAfterTheActions) {
    std::vector<std::string> order;
    auto top = Node::create();
    auto below = Node::create();
    scene->addChild(top, 5);
    scene->addChild(below, -5);
    top->schedule([&](float) { order.push_back("top"); }, "s");
    below->schedule([&](float) { order.push_back("below"); }, "s");
    node->schedule([&](float) { order.push_back("node"); }, "s");
    node->runAction(Call::create([&] { order.push_back("action"); }));
    runner.runFrames(1);
    // Steps follow the z order -5, 0, 5, not the order of scheduling, and the action comes first
    // although it was added last.
    EXPECT_EQ(order, (std::vector<std::string>{"action", "below", "node", "top"}));
}

TEST_F(SchedulerTest, OnceAndSelfUnscheduling) {
    int once = 0, self = 0;
    node->scheduleOnce([&](float) { ++once; }, "once", 0.05f);
    node->schedule(
        [&](float) {
            // A step may remove itself while it is running; the second call is then its last.
            if (++self == 2) node->unschedule("self");
        },
        "self");
    runner.runFrames(10);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 2);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, UpdateCallsTheVirtualStep) {
    struct Stepper : Node {
        float total = 0;
        void update(float dt) override { total += dt; }
    };
    IntrusivePtr<Stepper> s = makeIntrusive<Stepper>();
    scene->addChild(s);
    s->scheduleUpdate();
    runner.runFrames(6);
    EXPECT_NEAR(s->total, 0.1f, 1e-5f);
    s->unscheduleUpdate();
    runner.runFrames(6);
    EXPECT_NEAR(s->total, 0.1f, 1e-5f);
}

TEST_F(SchedulerTest, NodeLessStepsAndSceneRunnerPause) {
    int global = 0, local = 0;
    SceneRunner::shared().scheduler().schedule([&](float) { ++global; }, "g");
    node->schedule([&](float) { ++local; }, "l");
    runner.runFrames(3);
    SceneRunner::shared().pause();
    runner.runFrames(3);
    SceneRunner::shared().resume();
    runner.runFrames(1);
    EXPECT_EQ(global, 4);
    EXPECT_EQ(local, 4);
    SceneRunner::shared().stopFrames();
    runner.runFrames(3);
    EXPECT_EQ(local, 4);
    // 3 + 3 + 1: paused frames still count, stopped ones do not.
    EXPECT_EQ(SceneRunner::shared().getTotalFrames(), 7u);
}

}  // namespace
