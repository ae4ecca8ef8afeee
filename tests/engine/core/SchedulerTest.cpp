/*
 * Checks when scheduled steps and actions run: how often, in what order over the tree, and whether
 * they stop when told to. Each test starts with a running scene that holds one node, hangs
 * callbacks or actions on nodes that write to local counters or lists, runs a fixed number of
 * frames and compares. Frames here last 1/60 s, and time passes only inside runFrames, so a number
 * of frames gives an exact number of calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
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
    // Declared first, so it is destroyed last, after scene and node have let go of their objects.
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
    // A step fires in the first frame by which its interval has passed: 0.016 is below one frame
    // of 0.0167, and 0.05 is three frames, so 12 frames give 4 calls. Firing a frame late each
    // time would give only 3.
    const Case cases[] = {
        {"every frame", 0.0f, 10, 10, frame},
        {"0.016 s with 1/60 frames is every frame", 0.016f, 10, 10, frame},
        {"0.05 s is every third frame", 0.05f, 12, 4, 3 * frame},
        {"0.5 s", 0.5f, 60, 2, 0.5f},
    };
    for (const auto& c : cases) {
        std::vector<float> dts;
        node->schedule([&](float dt) { dts.push_back(dt); }, "s", c.interval);
        runner.runFrames(c.frames);
        // The next case uses the same key, and this callback holds a reference to dts, which ends
        // with this pass.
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
    // Scheduled in the order top, below, node, with the action added last, so the expected list
    // can only come from z order and from actions going first.
    top->schedule([&](float) { order.push_back("top"); }, "s");
    below->schedule([&](float) { order.push_back("below"); }, "s");
    node->schedule([&](float) { order.push_back("node"); }, "s");
    node->runAction(Call::create([&] { order.push_back("action"); }));
    runner.runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"action", "below", "node", "top"}));
}

TEST_F(SchedulerTest, OnceAndSelfUnscheduling) {
    int once = 0, self = 0;
    // Falls due in the third frame, which leaves seven more in which a second call would show.
    node->scheduleOnce([&](float) { ++once; }, "once", 0.05f);
    node->schedule(
        [&](float) {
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
    // Six frames of 1/60 s add up to 0.1; after unscheduleUpdate, six more must leave the total
    // there.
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
    // 3 + 1 frames: the three paused ones step neither kind. They still count as frames, giving 3
    // + 3 + 1 = 7 below, while those after stopFrames do not.
    EXPECT_EQ(global, 4);
    EXPECT_EQ(local, 4);
    SceneRunner::shared().stopFrames();
    runner.runFrames(3);
    EXPECT_EQ(local, 4);
    EXPECT_EQ(SceneRunner::shared().getTotalFrames(), 7u);
}

// Records its node's name at every step and never ends.
class Mark : public Action {
public:
    Mark(std::vector<std::string>& out, std::string name) : m_out(out), m_name(std::move(name)) {}
    float step(float) override {
        m_out.push_back(m_name);
        return 0.0f;
    }
    // Keeps the action on its node from round to round, so a name once added is expected in each
    // later frame too.
    bool isDone() const override { return false; }
    float getDuration() const override { return 1e9f; }
    IntrusivePtr<Action> clone() const override { return makeIntrusive<Mark>(m_out, m_name); }

private:
    std::vector<std::string>& m_out;
    std::string m_name;
};

TEST_F(SchedulerTest, NodesGainingTheirFirstActionStepInDrawOrderInEveryPhase) {
    // A tree of siblings before and behind their parents, equal z in order of arrival, a
    // node moved behind its siblings, a stepping node, and nodes no phase steps.
    std::vector<std::string> marks;
    struct Named {
        std::string name;
        IntrusivePtr<Node> node;
    };
    std::vector<Named> nodes;
    auto add = [&](const std::string& name, Node* parent, int z) {
        auto n = Node::create();
        parent->addChild(n, z);
        nodes.push_back({name, n});
        return n.get();
    };
    Node* a = add("a", scene.get(), 0);
    Node* b = add("b", scene.get(), -1);
    Node* c = add("c", scene.get(), 2);
    Node* a1 = add("a1", a, 0);
    add("a2", a, 0);
    add("a0", a, -3);
    Node* c1 = add("c1", c, 1);
    add("c1x", c1, -1);
    add("c1y", c1, 4);
    add("b1", b, 0);
    Node* moved = add("moved", a, 1);
    moved->setLocalZOrder(-1);
    add("deep", a1, 0);
    c->schedule([](float) {}, "steps");  // gathered before it gains an action
    node->schedule([](float) {}, "steps");
    // Off the scene, and below a node that left it: no phase steps them.
    auto away = Node::create();
    auto gone = Node::create();
    auto goneChild = Node::create();
    gone->addChild(goneChild);
    scene->addChild(gone);
    scene->removeChild(gone.get(), false);

    // The order a walk of the tree from the scene steps them in.
    std::function<void(Node*, std::vector<std::string>&)> walk = [&](Node* n, std::vector<std::string>& out) {
        auto nameOf = [&](Node* x) -> const std::string* {
            for (const auto& named : nodes) {
                if (named.node.get() == x) return &named.name;
            }
            return nullptr;
        };
        const auto& children = n->getChildren();
        size_t i = 0;
        // Relies on the children being in z order: this loop stops at the first child not below 0,
        // the node itself comes next, and the last loop goes on from the same i.
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i].get(), out);
        // One entry per action, not per node: c1 gets one in round 2 and another in round 3, where
        // it is named twice. The scene and the fixture's node have no name here and add nothing.
        if (nameOf(n)) out.insert(out.end(), n->getRunningActionCount(), *nameOf(n));
        for (; i < children.size(); ++i) walk(children[i].get(), out);
    };
    runner.runFrames(1);  // the steady list every later phase starts from

    // Each phase, more nodes take their first action in a scrambled order (several at once,
    // some also off the phase); one loses its action and takes one again.
    const std::vector<std::vector<std::string>> joins = {
        {"c1y"}, {"a2", "b"}, {"deep", "c", "a0"}, {"moved", "c1x", "a", "b1", "c1", "a1"},
    };
    for (size_t round = 0; round < joins.size(); ++round) {
        for (const auto& name : joins[round]) {
            for (const auto& named : nodes) {
                if (named.name == name) named.node->runAction(makeIntrusive<Mark>(marks, name));
            }
        }
        // These nodes are outside the scene, so a step that reached them would put a name into
        // marks that walk cannot give.
        away->runAction(makeIntrusive<Mark>(marks, "away"));
        goneChild->runAction(makeIntrusive<Mark>(marks, "goneChild"));
        if (round == 2) {
            c1->stopAllActions();
            c1->runAction(makeIntrusive<Mark>(marks, "c1"));
        }
        marks.clear();
        runner.runFrames(1);
        std::vector<std::string> expected;
        walk(scene.get(), expected);
        // In round 1, c1y, a2 and b have joined in that order, and the frame has to give b, a2,
        // c1y.
        EXPECT_EQ(marks, expected) << "round " << round;
    }
}

}  // namespace
