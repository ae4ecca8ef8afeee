/*
 * Checks how Node orders and owns its children, when it calls its lifecycle methods, and how
 * position, opacity and colour pass from parent to child. Two tests, on cleanup and on lifecycle
 * calls, need a HeadlessRunner and a running scene, because actions and enter calls depend on it.
 * The others work on loose nodes and read the results directly, with no frame run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// Gives a node an area. The anchor is a fraction of the content size, so without one it would have
// no effect on the bounding box.
IntrusivePtr<Node> box(float w, float h) {
    auto n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Reads the children in stored order, which lets a test compare the sorting as a plain list of
// numbers.
std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const auto& c : parent.getChildren()) tags.push_back(c->getTag());
    return tags;
}

TEST(Node, ChildrenAreOrderedByZThenInsertion) {
    auto parent = Node::create();
    // The arguments after the child are z and tag. Sorted by z this gives tags 2 (-1), 4 (0), then
    // 1 and 3, which share 5 and stay in the order they were added.
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, 4);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 4, 1, 3}));
    // Setting the z it already has is not a no-op: the node moves behind its equals, so 1, 3
    // becomes 3, 1.
    parent->getChildByTag(1)->setLocalZOrder(5);  // moving within its z goes last among equals
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{2, 4, 3, 1}));
    parent->getChildByTag(2)->setLocalZOrder(9);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{4, 3, 1, 2}));
}

TEST(Node, TagLookupAndRemoval) {
    auto parent = Node::create();
    // Held here as well, so the node outlives its removal and its parent can still be checked.
    auto a = Node::create();
    parent->addChild(a, 0, 10);
    parent->addChild(Node::create(), 0, 11);
    EXPECT_EQ(parent->getChildByTag(10), a.get());
    EXPECT_EQ(parent->getChildByTag(12), nullptr);
    parent->removeChildByTag(10);
    EXPECT_EQ(parent->getChildByTag(10), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    auto other = Node::create();
    // Only the old parent keeps this node alive, so it must survive the move from one list to the
    // other.
    other->addChild(parent->getChildByTag(11));  // re-parenting takes it away from the old parent
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(other->getChildByTag(11)->getParent(), other.get());
}

TEST(Node, RemovalWithCleanupStopsActionsAndStepsOfTheSubtree) {
    HeadlessRunner runner;
    auto scene = Scene::create();
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    SceneRunner::shared().runFirstScene(scene);
    child->runAction(Move::byOffset(1.0f, Vec2(10, 0)));
    child->schedule([](float) {}, "step");
    auto kept = Node::create();
    scene->addChild(kept);
    kept->runAction(Move::byOffset(1.0f, Vec2(10, 0)));
    // Cleanup reaches down the subtree: the action and the scheduled step belong to the child,
    // though only its parent is named.
    scene->removeChild(parent.get(), true);
    // Without cleanup the action stays with the node and goes on once the node is back in the
    // scene.
    scene->removeChild(kept.get(), false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getRunningActionCount(), 0u);
    EXPECT_FALSE(child->isScheduled("step"));
    EXPECT_EQ(kept->getRunningActionCount(), 1u);
    scene->addChild(kept);
    // Thirty frames are half of the one-second move at the default frame time, so x reaches 5 of
    // 10. The move goes on from where it stood and is not finished in one jump.
    runner.runFrames(30);
    EXPECT_NEAR(kept->getPositionX(), 5.0f, 1e-3f);
}

TEST(Node, LifecycleCallsReachChildrenAddedLater) {
    // Each override calls the base first and then logs, so an entry means that Node's own part is
    // done.
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            Node::onEnter();
            log->push_back("enter");
        }
        void onEntryFinished() override {
            Node::onEntryFinished();
            log->push_back("finish");
        }
        void onExitStarted() override {
            Node::onExitStarted();
            log->push_back("leave");
        }
        void onExit() override {
            Node::onExit();
            log->push_back("exit");
        }
    };
    HeadlessRunner runner;
    std::vector<std::string> log;
    auto scene = Scene::create();
    SceneRunner::shared().runFirstScene(scene);
    IntrusivePtr<Probe> p = makeIntrusive<Probe>();
    // Must be set before addChild: the scene is already running, so the enter calls come within
    // that call and write through this pointer.
    p->log = &log;
    scene->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "finish"}));
    p->removeFromParent();
    // The log is not cleared, so the list shows the whole life of the node, with "leave" before
    // "exit".
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "finish", "leave", "exit"}));
}

// Hit tests: a child's bounding box is in its parent's space; a touch location is
// converted into the parent's space first.
TEST(Node, HitTestsInParentSpaceWithScaledAndMirroredParents) {
    // In the parent's space the child covers x 20 to 40 and y -5 to 5. Whether a row hits depends
    // on where its world point lands in relation to that box.
    struct Case {
        const char* name;
        float parentScaleX, parentScaleY, parentRotation;
        Vec2 world;
        bool hit;
    };
    // Parent at (100, 100); child 20 x 10 anchored at its centre at (30, 0) in the parent.
    const Case cases[] = {
        {"plain inside", 1, 1, 0, {130, 100}, true},
        {"plain outside", 1, 1, 0, {145, 100}, false},
        {"scaled parent inside", 2, 2, 0, {175, 108}, true},
        {"scaled parent outside", 2, 2, 0, {130, 100}, false},
        {"mirrored parent: the child is on the left", -1, 1, 0, {70, 100}, true},
        {"mirrored parent: nothing on the right", -1, 1, 0, {130, 100}, false},
        {"flipped vertically", 1, -1, 0, {130, 97}, true},
        {"turned a quarter clockwise: the child is below", 1, 1, 90, {100, 70}, true},
    };
    for (const auto& c : cases) {
        auto root = Node::create();
        auto parent = Node::create();
        parent->setPosition(100, 100);
        parent->setScaleX(c.parentScaleX);
        parent->setScaleY(c.parentScaleY);
        parent->setRotation(c.parentRotation);
        root->addChild(parent);
        auto child = box(20, 10);
        child->setAnchorPoint(Vec2(0.5f, 0.5f));
        child->setPosition(30, 0);
        parent->addChild(child);
        // Undoes the parent's transform: with scale 2, (175, 108) becomes (37.5, 4), inside, and
        // (130, 100) becomes (15, 0), outside. Mirrored, (70, 100) becomes (30, 0). After the
        // quarter turn the parent's x axis points down, so (100, 70) is (30, 0) too.
        Vec2 inParent = parent->convertToNodeSpace(c.world);
        EXPECT_EQ(child->getBoundingBox().containsPoint(inParent), c.hit) << c.name;
    }
}

TEST(Node, BoundingBoxOfAMirroredScaledNode) {
    auto n = box(40, 20);
    n->setAnchorPoint(Vec2(0.5f, 0.0f));
    n->setPosition(100, 50);
    n->setScaleX(-1.5f);
    n->setScaleY(2.0f);
    // The width is 40 x 1.5 = 60, centred on x = 100, and the height 20 x 2 = 40, upwards from y =
    // 50. The negative scale must not give a negative width.
    EXPECT_EQ(n->getBoundingBox(), Rect(70, 50, 60, 40));
    // Turned clockwise about the anchor, the height of 40 now runs to the right from x = 100, and
    // the width of 60 lies 30 to each side of y = 50.
    n->setRotation(90);
    Rect r = n->getBoundingBox();
    EXPECT_FLOAT_EQ(r.getMinX(), 100);
    EXPECT_FLOAT_EQ(r.getMaxX(), 140);
    EXPECT_FLOAT_EQ(r.getMinY(), 20);
    EXPECT_FLOAT_EQ(r.getMaxY(), 80);
}

TEST(Node, WorldAndNodeSpaceRoundTrip) {
    auto a = Node::create();
    a->setPosition(10, 20);
    a->setRotation(30);
    a->setScale(1.5f);
    auto b = box(8, 8);
    b->setAnchorPoint(Vec2(0.25f, 0.75f));
    b->setPosition(-4, 9);
    b->setScaleX(-2);
    a->addChild(b);
    // This point lies outside the 8 x 8 box: the conversion does not clamp to the content size.
    // Rounding in the turned and scaled matrices calls for a tolerance.
    Vec2 p(3, -7);
    Vec2 back = b->convertToNodeSpace(b->convertToWorldSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
}

TEST(Node, OpacityAndColourCascadeOnlyWhenEnabled) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // Until the parent turns cascading on, its own 128 has no effect on the child.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 x 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not pass it on
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setColor(Color(255, 0, 128));
    // Colour has its own switch, separate from opacity. The child passes on opacity by now but not
    // colour, so the grandchild stays white.
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color(255, 0, 128));
    EXPECT_EQ(grandchild->getDisplayedColor(), Color::WHITE);
}

}  // namespace
