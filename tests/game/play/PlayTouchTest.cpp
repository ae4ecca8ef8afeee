// The play layer's touch rules and timings, driven by hand-scripted touches on the
// headless backend (the autoplay player stays detached), real save files in a
// fresh directory and no network.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "AutoplaySession.h"
#include "ClearLayer.h"
#include "CommonGlobal.h"
#include "PlayLayer.h"
#include "ResultLayer.h"
#include "StickRule.h"
#include "engine/headless/HeadlessRunner.h"
#ifdef TREELINE_HAVE_HTML_ICON
#include "engine/headless/HeadlessWebView.h"
#include "htmlIcon.h"
#endif
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/Sprite.h"

namespace {

// The tests count time in whole frames of this length, so 0.5 s is 30 frames and the one-second
// walk is 60.
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;

// Each test gets its own fixture and so its own session, started in mode 0 by SetUp; a test that
// needs another mode calls start() again. The helpers fall into two layers: at() and until()
// locate buttons and advance frames, while grow() and cross() combine them into whole moves.
// Pointers taken from play() belong to the current session and must be fetched again after
// start().
class PlayTouch : public testing::Test {
protected:
    void SetUp() override { start(0); }

    void start(int mode) {
        // The old session is destroyed before the new one is built. Assigning over it alone would
        // construct the second session while the first was still alive.
        m_session.reset();
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        m_session = std::make_unique<AutoplaySession>(options);
        // With the player left attached, its touches would mix with the scripted ones and the
        // frame counts below would no longer hold.
        m_session->player().detach();
    }
    engine::HeadlessRunner& runner() { return m_session->runner(); }
    PlayLayer* play() { return m_session->playLayer(); }
    // The -1 lets a predicate keep polling while there is no play layer. It equals none of the
    // states awaited here and also fails tests such as state() >= 26, but it does satisfy a test
    // such as state() != 19.
    int state() { return play() ? play()->getState() : -1; }
    // The limit is turned into whole frames: the default 30 s is 1800 frames and 2.0f is 120.
    // Callers wrap the result in ASSERT_TRUE, so a condition that is not met in time ends the test
    // instead of letting it read a half-finished scene.
    bool until(const std::function<bool()>& pred, float seconds = 30.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    // The world position of a child of the play layer (or of one of its overlays).
    engine::Vec2 at(int tag, int overlay = -1) {
        // A negative overlay means the play layer itself is the parent; otherwise the tag picks
        // the overlay that holds the node. A node's position is in its parent's coordinates, so
        // the parent does the conversion. Neither lookup is checked for null: the layer, the
        // overlay and the node must all exist when this is called.
        engine::Node* parent = overlay < 0 ? play() : play()->getChildByTag(overlay);
        engine::Node* node = parent->getChildByTag(tag);
        return parent->convertToWorldSpace(node->getPosition());
    }
    // Holds the grow button for `frames` frames of growth, then releases it.
    void grow(int frames) {
        runner().touchBegan(at(PlayLayer::TAG_GROW_BUTTON));
        runner().runFrames(frames);
        runner().touchEnded(at(PlayLayer::TAG_GROW_BUTTON));
        // The extra frame lets the layer act on the release, so the stick is no longer growing
        // when the caller goes on.
        runner().runFrames(1);
    }
    // One crossing aimed at the middle of the next tree.
    void cross() {
        // A press starts a stick only from state 9, so the wait comes first. An ASSERT that fails
        // in this helper returns from cross() alone, and the calling test carries on with its next
        // line.
        ASSERT_TRUE(until([&] { return state() == 9; }));
        // The score doubles as the index of the next tree: at score 0 the target is entry 0, at
        // score 1 it is entry 1. The distance runs from the stick's base to that tree's x, which
        // is its middle.
        const float length = play()->getCourseEntry(play()->getScore()).x - StickRule::kBaseX;
        // Distance divided by the growth of one frame gives the frames to hold; adding 0.5 before
        // the cast rounds to the nearest, so the tip lands within about half a frame's growth of
        // the middle.
        grow(static_cast<int>(length / (StickRule::kGrowthRate * kFrame) + 0.5f));
        const int before = play()->getScore();
        // A higher score is not enough to go on, because callers read positions that must have
        // come to rest. State 9 means the next crossing can start; state 39 is where the fiftieth
        // crossing ends, and without it that call would time out.
        ASSERT_TRUE(until([&] { return play()->getScore() == before + 1 && (state() == 9 || state() == 39); }));
    }

    // Owns the runner and the play layer that the helpers hand out as a bare reference and
    // pointer.
    std::unique_ptr<AutoplaySession> m_session;
};

TEST_F(PlayTouch, TheStartTreeAndTheFirstTreeStandWhereTheCourseSays) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    const engine::Node* tree0 = play()->getChildByTag(static_cast<int>(play()->getCourseEntry(0).tag));
    ASSERT_NE(tree0, nullptr);
    EXPECT_EQ(tree0->getPosition(), engine::Vec2(play()->getCourseEntry(0).x, 172.6f));  // placed directly
    EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_START_TREE)->getPosition(), engine::Vec2(-2.0f, 173.0f));
    EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_PLAYER)->getPosition(), engine::Vec2(10.0f, 188.0f));
    EXPECT_EQ(play()->getLongestStick(), 310.0f);  // the height of the stick picture
    EXPECT_GE(runner().audio().countEffect("Sound/start.wav"), 1);
}

// After every crossing the scene has moved back so that the tree just reached takes the start
// position and the player stands at the same spot as before. The test crosses twice to show that
// this repeats and is not special to tree 0.
TEST_F(PlayTouch, ALaterTreeWaitsBeyondTheScreenThenSlidesToItsPlace) {
    cross();
    // Tree 1 was brought on at 420 + width / 2 and slid to its x in 0.2 s; tree 0's right edge is at 21.
    const auto& entry1 = play()->getCourseEntry(1);
    const engine::Node* tree1 = play()->getChildByTag(static_cast<int>(entry1.tag));
    EXPECT_FLOAT_EQ(tree1->getPositionX(), entry1.x);
    const engine::Node* tree0 = play()->getChildByTag(static_cast<int>(play()->getCourseEntry(0).tag));
    // The tree's position is its middle, so half the width is added to get the right edge.
    EXPECT_FLOAT_EQ(tree0->getPositionX() + tree0->getContentSize().width / 2.0f, 21.0f);
    EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_PLAYER)->getPosition(), engine::Vec2(10.0f, 188.0f));

    // And so on: tree 2 in its place, tree 1's right edge at the stick base.
    cross();
    // tree1 was fetched before this crossing and is still used below: it has become the tree the
    // player stands on, so it is still in the scene.
    const auto& entry2 = play()->getCourseEntry(2);
    const engine::Node* tree2 = play()->getChildByTag(static_cast<int>(entry2.tag));
    ASSERT_NE(tree2, nullptr);
    EXPECT_TRUE(tree2->isVisible());
    EXPECT_FLOAT_EQ(tree2->getPositionX(), entry2.x);
    EXPECT_FLOAT_EQ(tree1->getPositionX() + tree1->getContentSize().width / 2.0f, 21.0f);
}

TEST_F(PlayTouch, ATapGrowsOneFrameAndFalls) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    runner().touchBegan(at(PlayLayer::TAG_GROW_BUTTON));
    runner().touchEnded(at(PlayLayer::TAG_GROW_BUTTON));  // began and ended in the same frame
    runner().runFrames(1);
    // Only an upper bound is checked: one frame of growth at most, with a small allowance for
    // float rounding.
    EXPECT_LE(play()->getStickLength(), StickRule::kGrowthRate * kFrame + 0.001f);
    ASSERT_TRUE(until([&] { return state() == 25; }));  // tree 0 stands at x >= 130: a fall
    EXPECT_EQ(runner().audio().countEffect("Sound/fall.wav"), 1);
    ASSERT_TRUE(until([&] { return state() == 27; }));
    EXPECT_EQ(play()->getScore(), 0);
    EXPECT_NE(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER), nullptr);
}

TEST_F(PlayTouch, HoldingLongGrowsTheLongestStickAndTheWalkLastsOneSecond) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    // 5 s is 300 frames of growth, more than the stick needs. The exact comparison below works
    // because the length is held at the limit and does not run past it.
    grow(5 * kFramesPerSecond);
    EXPECT_EQ(play()->getStickLength(), 310.0f);
    ASSERT_TRUE(until([&] { return state() == 19; }));
    int walkFrames = 0;
    // The predicate counts as a side effect, so the total is right only if it is asked once per
    // frame. The call that sees the state change adds nothing.
    ASSERT_TRUE(until([&] {
        if (state() == 19) ++walkFrames;
        return state() != 19;
    }));
    EXPECT_EQ(walkFrames, kFramesPerSecond);  // 1.0 s at 60 frames a second
    EXPECT_EQ(state(), 25);                    // far past tree 0: a fall
}

// Growth belongs to the press and not to one finger: a second touch neither restarts nor stops it,
// yet lifting either finger ends it.
TEST_F(PlayTouch, ASecondFingerIsIgnoredAndLiftingEitherReleases) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    const engine::Vec2 button = at(PlayLayer::TAG_GROW_BUTTON);
    runner().touchBegan(button, 1);
    runner().runFrames(10);
    runner().touchBegan(button + engine::Vec2(20, 0), 2);  // a second finger: nothing new
    runner().runFrames(10);
    EXPECT_EQ(state(), 11);
    runner().touchEnded(button + engine::Vec2(20, 0), 2);  // lifting the second releases the stick
    runner().runFrames(1);
    EXPECT_EQ(state(), 15);
    // Ten frames before the second finger and ten after it make 20 frames of growth, so the second
    // touch cost nothing. The tolerance covers float error from adding up the steps.
    EXPECT_NEAR(play()->getStickLength(), 20 * StickRule::kGrowthRate * kFrame, 0.01f);
    // The first finger is lifted last, when the stick has already been released; the state must
    // stay at 15.
    runner().touchEnded(button, 1);
    runner().runFrames(1);
    EXPECT_EQ(state(), 15);
}

TEST_F(PlayTouch, ATouchOutsideTheButtonInTheWaitingStateMustBeLiftedFirst) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    runner().touchBegan(engine::Vec2(160, 400), 1);  // not on the button
    runner().runFrames(1);
    runner().touchBegan(at(PlayLayer::TAG_GROW_BUTTON), 2);  // still held by the first finger
    runner().runFrames(2);
    EXPECT_EQ(state(), 9);
    // Both fingers go up and a frame passes with nothing held. Only then does a new press, with a
    // new id, count as the start of a stick.
    runner().touchEnded(engine::Vec2(160, 400), 1);
    runner().touchEnded(at(PlayLayer::TAG_GROW_BUTTON), 2);
    runner().runFrames(1);
    runner().touchBegan(at(PlayLayer::TAG_GROW_BUTTON), 3);
    runner().runFrames(1);
    EXPECT_EQ(state(), 11);
}

TEST_F(PlayTouch, TheMenuButtonPausesUpToTheFallButNotAfter) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    runner().tap(at(PlayLayer::TAG_MENU_BUTTON));
    EXPECT_TRUE(play()->IsPauseGame());
    EXPECT_EQ(runner().audio().countEffect("Sound/hit.wav"), 1);
    runner().tap(at(4, PlayLayer::TAG_PAUSE_LAYER));  // continue
    EXPECT_FALSE(play()->IsPauseGame());
    EXPECT_EQ(state(), 9);

    grow(3);  // a fall at tree 0
    // Waiting for 26 or more steps over state 25, the fall itself, because the button still pauses
    // up to that point.
    ASSERT_TRUE(until([&] { return state() >= 26; }));
    runner().tap(at(PlayLayer::TAG_MENU_BUTTON));
    EXPECT_FALSE(play()->IsPauseGame());
}

TEST_F(PlayTouch, TheTitleButtonOfThePauseMenuFinishesTheGameWithoutSaving) {
    // One crossing gives the game a score of 1, so there is progress that could have been saved
    // when it is abandoned.
    cross();
    runner().tap(at(PlayLayer::TAG_MENU_BUTTON));
    ASSERT_TRUE(play()->IsPauseGame());
    runner().tap(at(5, PlayLayer::TAG_PAUSE_LAYER));  // title
    // The layer may already be gone when the predicate is asked, so play() is tested before it is
    // used.
    ASSERT_TRUE(until([&] { return !play() || play()->IsFinishGame(); }, 2.0f));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_session->dataDir()) / "PlayLayer_0"));
}

TEST_F(PlayTouch, TheClearScreenIgnoresEarlyAndRepeatedPresses) {
    // The fiftieth call returns in state 39 and not in state 9, which is the clear screen this
    // test needs.
    for (int i = 0; i < 50; ++i) cross();
    ASSERT_EQ(state(), 39);
    auto* clear = static_cast<ClearLayer*>(play()->getChildByTag(PlayLayer::TAG_CLEAR_LAYER));
    ASSERT_TRUE(until([&] { return clear->getPosition() == engine::Vec2(0, 0); }));
    // Guards the test itself: the slide must be over before the half second is up, or the early
    // tap below would not be early and would prove nothing.
    ASSERT_LT(clear->getTimeShown(), 0.5f);
    runner().tap(at(ClearLayer::TAG_RESULT_BUTTON, PlayLayer::TAG_CLEAR_LAYER));  // too early
    EXPECT_EQ(state(), 39);
    ASSERT_TRUE(until([&] { return clear->getTimeShown() >= 0.5f; }));
    const engine::Vec2 button = at(ClearLayer::TAG_RESULT_BUTTON, PlayLayer::TAG_CLEAR_LAYER);
    // Earlier taps may have played the same sound, so the count is taken here and only the
    // increase is compared: two presses must add one.
    const int hits = runner().audio().countEffect("Sound/hit.wav");
    runner().tap(button);
    runner().tap(button);  // the second press does nothing
    EXPECT_EQ(runner().audio().countEffect("Sound/hit.wav"), hits + 1);
    ASSERT_TRUE(until([&] { return play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER) != nullptr; }));
    EXPECT_EQ(play()->getScore(), 50);
}

TEST_F(PlayTouch, TheResultScreenIgnoresTouchesUntilItHasSlidIn) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    grow(2);  // a fall at tree 0: score 0, no new record, straight to the panel
    ResultLayer* result = nullptr;
    // State 20 is reached while the layer is still sliding in, so the state alone does not say
    // that touches are heard; isTouchEnabled() does.
    ASSERT_TRUE(until([&] {
        result = static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER));
        return result && result->getState() == 20;
    }));
    EXPECT_FALSE(result->isTouchEnabled());
    EXPECT_EQ(result->getChildByTag(ResultLayer::TAG_RESULT_GROUP)->getOpacity(), 255);
    // The retry button where it will be once the layer has slid in: not heard yet.
    engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
    const engine::Vec2 retry = group->getChildByTag(ResultLayer::TAG_RETRY_BUTTON)->getPosition();
    runner().tap(retry);
    EXPECT_EQ(result->getState(), 20);
    ASSERT_TRUE(until([&] { return result->isTouchEnabled(); }));
    EXPECT_EQ(result->getPosition(), engine::Vec2(0, 0));
}

TEST_F(PlayTouch, RetriesFromTheResultShowAnInterstitialEverySecondTime) {
    // The count is kept in a shared object, not in the play layer, so it is set to a known value
    // here. From 0, rounds one and three go straight on and rounds two and four show the
    // interstitial.
    CommonGlobal::getInstance()->m_interstitial_count = 0;
    // Each round: a fall at tree 0, then the retry button once the panel listens.
    const bool shown[] = {false, true, false, true};
    for (bool expected : shown) {
        ASSERT_TRUE(until([&] { return state() == 9; }));
        grow(2);
        ResultLayer* result = nullptr;
        ASSERT_TRUE(until([&] {
            result = static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER));
            // Both conditions are needed: the panel reaches state 20 before it starts to listen,
            // and a tap in between would be lost.
            return result && result->isTouchEnabled() && result->getState() == 20;
        }));
        engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
        runner().tap(group->convertToWorldSpace(group->getChildByTag(ResultLayer::TAG_RETRY_BUTTON)->getPosition()));
        bool interstitial = false;
        ASSERT_TRUE(until([&] {
            // The result layer goes away once the retry takes effect, so the pointer is compared
            // with the layer's current child before it is used. State 24 is passed through on the
            // way, so the flag is latched and not read at the end.
            if (result && play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER) == result) {
                interstitial = interstitial || result->getState() == 24;
                // The desktop interstitial is a panel the player closes; close it at once.
                if (result->getState() == 24) runner().pressKey(engine::KeyCode::Back);
            }
            // States 0 and 1 are the start of the new game. The next round then waits for state 9
            // in the same session.
            return state() == 0 || state() == 1;
        }));
        EXPECT_EQ(interstitial, expected);
    }
}

TEST_F(PlayTouch, TheNightModesKeepTheirOwnBackground) {
    struct Case {
        int mode;
        const char* frame;
    } cases[] = {{0, "bg_game_1.png"}, {1, "bg_game_night_1.png"}, {2, "bg_game_night_1.png"}};
    for (const Case& c : cases) {
        // The mode is fixed when the session is created, so every case needs a new one, and all
        // nodes are looked up again after it.
        start(c.mode);
        ASSERT_TRUE(until([&] { return state() == 9; }));
        auto* bg = dynamic_cast<engine::Sprite*>(play()->getChildByTag(PlayLayer::TAG_BG_0));
        ASSERT_NE(bg, nullptr);
        EXPECT_TRUE(bg->isFrameDisplayed(engine::SpriteFrameStore::shared().find(c.frame))) << c.mode;
        EXPECT_EQ(bg->getScale(), 1.25f);
        EXPECT_EQ(play()->GetMode(), c.mode);
        EXPECT_EQ(play()->GetDataKind(), c.mode);
        EXPECT_EQ(play()->GetRankingKind(), c.mode);
        // The number of continues falls as the mode rises: 3, 2 and 1 for modes 0, 1 and 2.
        EXPECT_EQ(play()->getContinueCountdown(), c.mode == 0 ? 3 : c.mode == 1 ? 2 : 1);
    }
}

TEST_F(PlayTouch, TheBackgroundDriftsFourUnitsAFrameDuringTheWalkAndWraps) {
    ASSERT_TRUE(until([&] { return state() == 9; }));
    engine::Node* bg = play()->getChildByTag(PlayLayer::TAG_BG_0);
    engine::Node* bg1 = play()->getChildByTag(PlayLayer::TAG_BG_1);
    const float x0 = bg->getPositionX();
    play()->ScrollBg(-4.0f);
    EXPECT_EQ(bg->getPositionX(), x0 - 4.0f);
    EXPECT_EQ(bg1->getPositionX(), x0 - 4.0f + 319.0f);
    struct Case {
        // In order: -156 - 4 reaches -160 and wraps by 320 to 160; -154 is short of the edge and
        // stays; 476 + 4 reaches 480 and wraps back by 320 to 160; and a step of -4.9 moves only 4
        // units, from 100 to 96, so the fraction is dropped.
        float from, dx, to;
    } cases[] = {{-156.0f, -4.0f, 160.0f}, {-150.0f, -4.0f, -154.0f}, {476.0f, 4.0f, 160.0f}, {100.0f, -4.9f, 96.0f}};
    for (const Case& c : cases) {
        bg->setPositionX(c.from);
        play()->ScrollBg(c.dx);
        EXPECT_EQ(bg->getPositionX(), c.to) << c.from << " " << c.dx;
        // The sky pair takes its place from the first background even though only bg was moved by
        // hand, and the second picture of each pair stays 319 units to the right.
        EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_BG_SKY_0)->getPositionX(), c.to);
        EXPECT_EQ(play()->getChildByTag(PlayLayer::TAG_BG_SKY_1)->getPositionX(), c.to + 319.0f);
    }
}

#ifdef TREELINE_HAVE_HTML_ICON
TEST_F(PlayTouch, TheIconStripShowsInThePauseMenuAndOnTheResultOnceItsPageHasLoaded) {
    ASSERT_TRUE(htmlIcon::getInstance()->create("http://127.0.0.1:9/icon"));
    ASSERT_EQ(runner().webViews().views().size(), 1u);
    // The load is reported by hand, so nothing has to answer at the address. Until a load has
    // succeeded, the strip stays hidden.
    runner().webViews().views().front()->completeLoad(true);
    ASSERT_TRUE(until([&] { return state() == 9; }));

    runner().tap(at(PlayLayer::TAG_MENU_BUTTON));
    runner().runFrames(1);
    EXPECT_TRUE(play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER)->getChildByTag(6)->isVisible());
    EXPECT_TRUE(htmlIcon::getInstance()->isVisible());
    runner().tap(at(4, PlayLayer::TAG_PAUSE_LAYER));  // continue: the pause layer hides, and the web view with it
    // No frame is run between the tap and this check: the web view must be hidden by the tap
    // itself.
    EXPECT_FALSE(htmlIcon::getInstance()->isVisible());

    grow(2);  // a fall at tree 0: the result panel without a new record
    ResultLayer* result = nullptr;
    ASSERT_TRUE(until([&] {
        result = static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER));
        return result && result->getState() == 20;
    }));
    engine::Node* strip = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP)->getChildByTag(ResultLayer::TAG_ICON_STRIP);
    EXPECT_FALSE(strip->isVisible());  // it waits 0.2 s, then slides in over 0.1 s
    ASSERT_TRUE(until([&] { return htmlIcon::getInstance()->isVisible(); }, 1.0f));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->getPosition(), engine::Vec2(160.0f, 640.0f - 558.5f));
    // The strip can be in place before the panel listens, so the retry tap has to wait for this as
    // well.
    ASSERT_TRUE(until([&] { return result->isTouchEnabled(); }));
    engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
    runner().tap(group->convertToWorldSpace(group->getChildByTag(ResultLayer::TAG_RETRY_BUTTON)->getPosition()));
    EXPECT_FALSE(htmlIcon::getInstance()->isVisible());  // leaving the panel hides it
    // The icon is a shared instance that this test created, so it is removed here, while the
    // session that holds its web view still exists.
    htmlIcon::getInstance()->destroy();
}
#endif

}  // namespace
