// The two play options of the stick loop (a hidden next tree, an invisible stick),
// which the 99-level mode switches on per level: switched on here in a play layer
// of the normal course, driven by scripted touches on the headless backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AutoplaySession.h"
#include "GameScene.h"
#include "PlayLayer.h"
#include "StickRule.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

constexpr int kFramesPerSecond = 60;

// The normal game with the play options set from the start.
class OptionPlayLayer : public PlayLayer {
public:
    static bool s_hiddenTarget;
    static bool s_invisibleStick;
    bool init() override {
        m_hiddenTarget = s_hiddenTarget;
        m_invisibleStick = s_invisibleStick;
        return PlayLayer::init();
    }
};
bool OptionPlayLayer::s_hiddenTarget = false;
bool OptionPlayLayer::s_invisibleStick = false;

class PlayOptions : public testing::Test {
protected:
    void start(bool hiddenTarget, bool invisibleStick) {
        m_session.reset();
        OptionPlayLayer::s_hiddenTarget = hiddenTarget;
        OptionPlayLayer::s_invisibleStick = invisibleStick;
        GameScene::SetPlayLayerFactory(GameScene::GAME_SCENE_MODE_NORMAL, [](void*) {
            engine::IntrusivePtr<BasePlayLayer> layer = engine::create<OptionPlayLayer>();
            return layer;
        });
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        m_session = std::make_unique<AutoplaySession>(options);
        m_session->player().detach();
    }
    void TearDown() override {
        m_session.reset();
        GameScene::SetPlayLayerFactory(GameScene::GAME_SCENE_MODE_NORMAL, nullptr);
    }
    PlayLayer* play() { return m_session->playLayer(); }
    int state() { return play() ? play()->getState() : -1; }
    bool until(const std::function<bool()>& pred, float seconds = 30.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    engine::Vec2 growButton() {
        engine::Node* b = play()->getChildByTag(PlayLayer::TAG_GROW_BUTTON);
        return play()->convertToWorldSpace(b->getPosition());
    }
    // Press, hold until the tip reaches the middle of tree 0, release.
    void aimAtTreeZero() {
        ASSERT_TRUE(until([&] { return state() == 9; }));
        const float target = play()->getCourseEntry(0).x - StickRule::kBaseX;
        m_session->runner().touchBegan(growButton());
        ASSERT_TRUE(until([&] { return play()->getStickLength() + 1.2f >= target; }));
        m_session->runner().touchEnded(growButton());
    }
    // Frames spent in a state from now on.
    int framesIn(int s) {
        int n = 0;
        until([&] {
            if (state() == s) ++n;
            return n > 0 && state() != s;
        });
        return n;
    }

    std::unique_ptr<AutoplaySession> m_session;
};

TEST_F(PlayOptions, AHiddenNextTreeFadesInAfterTheTiltAndTheCrossingCounts) {
    start(true, false);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    engine::Node* tree = play()->getChildByTag(static_cast<int>(play()->getCourseEntry(0).tag));
    EXPECT_TRUE(tree->isVisible());
    aimAtTreeZero();
    EXPECT_FALSE(tree->isVisible());  // hidden while the stick grows
    EXPECT_EQ(tree->getOpacity(), 0);
    ASSERT_TRUE(until([&] { return state() == 17; }));
    EXPECT_TRUE(tree->isVisible());
    EXPECT_EQ(m_session->runner().audio().countEffect("Sound/tilt2.wav"), 1);  // at the end of the tilt
    // Half a second to fade in: the frames seen in the state and the one that leaves it.
    EXPECT_EQ(framesIn(17) + 1, kFramesPerSecond / 2);
    m_session->runner().runFrames(1);  // the fade, started a frame later, ends a frame later
    EXPECT_EQ(tree->getOpacity(), 255);
    ASSERT_TRUE(until([&] { return play()->getScore() == 1 && state() == 9; }));
    EXPECT_EQ(m_session->runner().audio().countEffect("Sound/tilt2.wav"), 1);  // not again at the walk
}

TEST_F(PlayOptions, AnInvisibleStickIsRevealedAfterTheRelease) {
    start(false, true);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    const engine::Node* stick = play()->getChildByTag(PlayLayer::TAG_STICK);
    const float target = play()->getCourseEntry(0).x - StickRule::kBaseX;
    m_session->runner().touchBegan(growButton());
    ASSERT_TRUE(until([&] { return play()->getStickLength() + 1.2f >= target; }));
    EXPECT_FALSE(stick->isVisible());  // hidden while it grows
    m_session->runner().touchEnded(growButton());
    m_session->runner().runFrames(1);
    EXPECT_EQ(state(), 13);
    EXPECT_TRUE(stick->isVisible());
    EXPECT_LT(stick->getOpacity(), 255);
    EXPECT_EQ(framesIn(13) + 1, kFramesPerSecond / 2);  // revealed over half a second before the kick
    m_session->runner().runFrames(1);
    EXPECT_EQ(stick->getOpacity(), 255);
    ASSERT_TRUE(until([&] { return play()->getScore() == 1 && state() == 9; }));
    EXPECT_EQ(m_session->runner().audio().countEffect("Sound/kick.wav"), 1);
}

}  // namespace
