#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"

namespace {

using namespace engine;

// A 300 x 200 view at (10, 100) over a 300 x 1000 container, with a screen listener
// beneath that counts taps (touch ended).
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        auto screen = Layer::create();
        auto l = EventListenerTouchAllAtOnce::create();
        l->onTouchesEnded = [this](const std::vector<Touch*>&, Event*) { ++taps; };
        Director::shared().eventDispatcher().addEventListenerWithSceneGraphPriority(l, screen.get());
        scene->addChild(screen);
        view = ScrollView::create(Size(300, 200));
        view->setPosition(10, 100);
        view->setContainerSize(Size(300, 1000));
        screen->addChild(view);
        Director::shared().runWithScene(scene);
    }
    void TearDown() override {
        view.reset();
        scene.reset();
    }
    // A finger moving from y0 to y1 in the given number of frames, then lifted.
    void drag(float y0, float y1, int frames) {
        runner.touchBegan(Vec2(150, y0));
        runner.runFrames(1);
        for (int i = 1; i <= frames; ++i) {
            runner.touchMoved(Vec2(150, y0 + (y1 - y0) * i / frames));
            runner.runFrames(1);
        }
        runner.touchEnded(Vec2(150, y1));
        runner.runFrames(1);
    }

    HeadlessRunner runner;
    RefPtr<Scene> scene;
    RefPtr<ScrollView> view;
    int taps = 0;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsByPercent) {
    EXPECT_FLOAT_EQ(view->getContentOffset(), -800.0f);
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(view->getContentOffset(), -400.0f);
    view->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(view->getContentOffset(), 0.0f);
    view->setContainerSize(Size(300, 150));  // shorter than the view: pinned to the top
    EXPECT_FLOAT_EQ(view->getMinOffset(), 50.0f);
    EXPECT_FLOAT_EQ(view->getMaxOffset(), 50.0f);
    view->jumpToPercentVertical(100);
    EXPECT_FLOAT_EQ(view->getContentOffset(), 50.0f);
}

TEST_F(ScrollViewTest, DraggingScrollsAndHidesTheTapFromTheScreen) {
    drag(150, 250, 5);  // finger up 100 units: content moves up
    EXPECT_GT(view->getContentOffset(), -800.0f + 90.0f);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(view->isMoving());
}

TEST_F(ScrollViewTest, AShortTouchPassesThroughAsATap) {
    drag(150, 154, 2);  // under the drag threshold
    EXPECT_FLOAT_EQ(view->getContentOffset(), -800.0f);
    EXPECT_EQ(taps, 1);
    drag(40, 300, 3);  // began outside the view: not the view's
    EXPECT_FLOAT_EQ(view->getContentOffset(), -800.0f);
    EXPECT_EQ(taps, 2);
}

TEST_F(ScrollViewTest, AFlickGlidesAndSlowsDown) {
    drag(150, 250, 2);
    float released = view->getContentOffset();
    runner.runFrames(5);
    float early = view->getContentOffset() - released;
    runner.runFrames(5);
    float later = view->getContentOffset() - released - early;
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(later, 0.0f);
    EXPECT_LT(later, early);
    runner.runUntil([this] { return !view->isMoving(); }, 600);
    EXPECT_FALSE(view->isMoving());
    float rest = view->getContentOffset();
    runner.runFrames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset(), rest);
}

TEST_F(ScrollViewTest, PulledPastTheEndItSpringsBackOrStopsWithoutBounce) {
    drag(250, 150, 4);  // at the top already: pull down past the end
    EXPECT_LT(view->getContentOffset(), -800.0f);
    EXPECT_GT(view->getContentOffset(), -800.0f - 100.0f);  // resisted: less than the finger moved
    runner.runUntil([this] { return !view->isMoving(); }, 600);
    EXPECT_FLOAT_EQ(view->getContentOffset(), -800.0f);
    view->setBounceEnabled(false);
    drag(250, 150, 4);
    EXPECT_FLOAT_EQ(view->getContentOffset(), -800.0f);
}

TEST_F(ScrollViewTest, ClipsTheContainerToTheView) {
    auto row = LayerColor::create(Color4B(255, 255, 255, 255), 300, 1000);
    view->getContainer()->addChild(row);
    runner.runFrames(1);
    const DrawList& dl = Director::shared().drawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    const ClipRect& c = dl.commands[0].clip;
    // (10, 100)-(310, 300) in design units is x 20..620, y 1136-600..1136-200 in pixels.
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.y, 536);
    EXPECT_EQ(c.w, 600);
    EXPECT_EQ(c.h, 400);
}

}  // namespace
