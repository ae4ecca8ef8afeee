#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// A 300 x 200 view at (10, 100) over a 300 x 1000 container, with a screen listener
// beneath that counts taps (touch ended) and the scrolls that reach it.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        auto screen = Layer::create();
        auto l = TouchListener::create();
        l->onTouchesEnded = [this](const std::vector<Touch*>&, InputEvent*) { ++taps; };
        SceneRunner::shared().inputRouter().attach(l, screen.get());
        auto wheel = ScrollListener::create();
        wheel->onScroll = [this](const Vec2&, float, InputEvent*) { ++screenScrolls; };
        SceneRunner::shared().inputRouter().attach(wheel, screen.get());
        scene->addChild(screen);
        view = ScrollView::create(Size(300, 200));
        view->setPosition(10, 100);
        view->setContainerSize(Size(300, 1000));
        screen->addChild(view);
        SceneRunner::shared().runFirstScene(scene);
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
    IntrusivePtr<Scene> scene;
    IntrusivePtr<ScrollView> view;
    int taps = 0;
    int screenScrolls = 0;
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
    auto row = ColorLayer::create(Color(255, 255, 255, 255), 300, 1000);
    view->getContainer()->addChild(row);
    runner.runFrames(1);
    const DrawList& dl = SceneRunner::shared().drawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    const ClipRect& c = dl.commands[0].clip;
    // (10, 100)-(310, 300) in design units is x 20..620, y 1136-600..1136-200 in pixels.
    EXPECT_EQ(c.x, 20);
    EXPECT_EQ(c.y, 536);
    EXPECT_EQ(c.w, 600);
    EXPECT_EQ(c.h, 400);
}

TEST_F(ScrollViewTest, TheWheelScrollsByStepsAndStopsAtTheEndsWithoutBounce) {
    view->setBounceEnabled(false);
    const float step = ScrollView::WHEEL_STEP;
    struct Case {
        Vec2 at;            // pointer, design units
        float steps;        // positive: turned away from the user
        float offset;       // expected afterwards
        int screenScrolls;  // scrolls the screen below has heard so far
    };
    const std::vector<Case> cases = {
        {{150, 150}, -1.0f, -800.0f + step, 0},         // towards the user: shows what is below
        {{150, 150}, -2.5f, -800.0f + 3.5f * step, 0},  // a precise device's fraction
        {{150, 150}, 1.0f, -800.0f + 2.5f * step, 0},   // away: back towards the top
        {{150, 150}, 10.0f, -800.0f, 0},                // stops at the top
        {{150, 150}, 3.0f, -800.0f, 0},                 // at the top: still taken by the view
        {{150, 50}, -1.0f, -800.0f, 1},                 // below the view: the screen hears it
        {{315, 150}, -1.0f, -800.0f, 2},                // right of the view
        {{20, 299}, -40.0f, 0.0f, 2},                   // stops at the bottom
        {{20, 299}, -1.0f, 0.0f, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        runner.scroll(cases[i].at, cases[i].steps);
        runner.runFrames(1);
        EXPECT_FLOAT_EQ(view->getContentOffset(), cases[i].offset);
        EXPECT_FALSE(view->isMoving());
        EXPECT_EQ(screenScrolls, cases[i].screenScrolls);
    }
    EXPECT_EQ(taps, 0);
}

TEST_F(ScrollViewTest, WithBounceTheWheelPassesAnEndALittleAndSpringsBack) {
    struct Case {
        float start;  // offset before the wheel
        float steps;
        float end;  // the end it passes and springs back to
    };
    const std::vector<Case> cases = {
        {-800.0f, 3.0f, -800.0f},  // at the top, turned further up
        {-20.0f, -5.0f, 0.0f},     // near the bottom, turned well past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        view->setContentOffset(c.start);
        runner.scroll(Vec2(150, 200), c.steps);
        runner.runFrames(1);
        float past = (view->getContentOffset() - c.end) * (c.steps > 0 ? -1.0f : 1.0f);
        EXPECT_GT(past, 0.0f);                    // beyond the end
        EXPECT_LT(past, ScrollView::WHEEL_STEP);  // but only a little
        EXPECT_TRUE(view->isMoving());
        EXPECT_TRUE(runner.runUntil([this] { return !view->isMoving(); }, 600));
        EXPECT_FLOAT_EQ(view->getContentOffset(), c.end);
    }
}

TEST_F(ScrollViewTest, OnlyTheInnermostViewUnderThePointerScrolls) {
    // A second view beside the first, higher up, and a third inside the first's container.
    auto upper = ScrollView::create(Size(300, 200));
    upper->setPosition(10, 320);
    upper->setContainerSize(Size(300, 1000));
    scene->addChild(upper, 1);
    auto inner = ScrollView::create(Size(100, 150));
    inner->setContainerSize(Size(100, 500));
    inner->setPosition(20, 850);  // in the container: x 30..130, y 150..300 on the screen
    view->getContainer()->addChild(inner);
    runner.runFrames(1);
    struct Case {
        Vec2 at;
        float lower, upperOffset, innerOffset;  // expected offsets afterwards
    };
    const float step = ScrollView::WHEEL_STEP;
    const std::vector<Case> cases = {
        {{150, 400}, -800.0f, -800.0f + step, -350.0f},         // over the upper view
        {{250, 150}, -800.0f + step, -800.0f + step, -350.0f},  // over the lower view, beside the inner one
        // The inner view moved up with the container by one step: now at y 190..340.
        {{80, 250}, -800.0f + step, -800.0f + step, -350.0f + step},
        // Over the part of the inner view that the lower one clips away: nothing scrolls.
        {{80, 310}, -800.0f + step, -800.0f + step, -350.0f + step},
        {{80, 540}, -800.0f + step, -800.0f + step, -350.0f + step},  // over nothing
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        runner.scroll(cases[i].at, -1.0f);
        runner.runFrames(1);
        EXPECT_FLOAT_EQ(view->getContentOffset(), cases[i].lower);
        EXPECT_FLOAT_EQ(upper->getContentOffset(), cases[i].upperOffset);
        EXPECT_FLOAT_EQ(inner->getContentOffset(), cases[i].innerOffset);
    }
    EXPECT_EQ(screenScrolls, 2);  // the clipped part and the one over nothing
}

TEST_F(ScrollViewTest, TheWheelLeavesADragAlone) {
    runner.touchBegan(Vec2(150, 150));
    runner.runFrames(1);
    runner.touchMoved(Vec2(150, 180));  // past the threshold: dragging
    runner.runFrames(1);
    ASSERT_TRUE(view->isDragging());
    float held = view->getContentOffset();
    runner.scroll(Vec2(150, 180), -3.0f);
    runner.runFrames(1);
    EXPECT_FLOAT_EQ(view->getContentOffset(), held);
    EXPECT_TRUE(view->isDragging());
    EXPECT_EQ(screenScrolls, 0);        // taken by the view all the same
    runner.touchMoved(Vec2(150, 200));  // the finger still moves the view
    runner.runFrames(1);
    EXPECT_GT(view->getContentOffset(), held);
    runner.touchEnded(Vec2(150, 200));
    runner.runFrames(1);
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(view->isMoving());  // the flick glides on
    // A wheel step stops the glide where it is and moves one step from there.
    float gliding = view->getContentOffset();
    runner.scroll(Vec2(150, 180), 1.0f);
    runner.runFrames(1);
    EXPECT_FLOAT_EQ(view->getContentOffset(), gliding - ScrollView::WHEEL_STEP);
    EXPECT_FALSE(view->isMoving());
}

}  // namespace

namespace {

TEST_F(ScrollViewTest, WithScrollingOffNothingMovesItAndTouchesAreTaps) {
    drag(150, 250, 2);  // a flick, then scrolling turned off mid-glide
    ASSERT_TRUE(view->isMoving());
    view->setScrollEnabled(false);
    EXPECT_FALSE(view->isMoving());
    float stopped = view->getContentOffset();
    EXPECT_GE(stopped, view->getMinOffset());
    EXPECT_LE(stopped, view->getMaxOffset());
    runner.runFrames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset(), stopped);
    int tapsBefore = taps;
    drag(150, 250, 5);  // a drag is only a touch now: it reaches the screen
    runner.scroll(Vec2(150, 150), -3.0f);
    runner.runFrames(10);
    EXPECT_FLOAT_EQ(view->getContentOffset(), stopped);
    EXPECT_EQ(taps, tapsBefore + 1);
    EXPECT_EQ(screenScrolls, 1) << "the wheel passes on";
    view->setScrollEnabled(true);
    drag(150, 250, 5);
    EXPECT_NE(view->getContentOffset(), stopped);
}

}  // namespace
