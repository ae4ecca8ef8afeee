// The rules of the Lv99 levels, each where it acts: a game started at a checkpoint
// (from real save files) plays its first level by scripted touches on the headless
// backend, beside a level of the same course without the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lv99SaveDirTest.h"
#include "Lv99PlayLayer.h"
#include "PlayLayerUtil.h"
#include "StickRule.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/text/BitmapText.h"

namespace {

constexpr int kFramesPerSecond = 60;

class Lv99Rules : public Lv99SaveDirTest {
protected:
    void SetUp() override {
        Lv99SaveDirTest::SetUp();
        seed(90, 0);  // every checkpoint reached, so that any level of ten can start a game
    }
    // A game at startLevel, played by the test's own touches; true once it waits for the player.
    bool start(int startLevel) {
        m_session.reset();
        m_session = std::make_unique<AutoplaySession>(options(startLevel));
        m_session->player().detach();
        return until([&] { return state() == 9; });
    }
    Lv99PlayLayer* play() { return m_session->lv99Layer(); }
    int state() { return play() ? play()->machine().state() : -1; }
    engine::HeadlessRunner& runner() { return m_session->runner(); }
    bool until(const std::function<bool()>& pred, float seconds = 30.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    engine::Vec2 growButton() {
        engine::Node* b = play()->getChildByTag(Lv99PlayLayer::TAG_GROW_BUTTON);
        return play()->convertToWorldSpace(b->getPosition());
    }
    engine::Node* tree() { return play()->getChildByTag(static_cast<int>(play()->getCourseEntry(play()->getLevel()).tag)); }
    // Press the grow button and keep it down for `frames` frames of growth, then release.
    void hold(int frames, const std::function<void()>& whileHeld = {}) {
        runner().touchBegan(growButton());
        int grown = 0;
        until([&] {
            if (state() == 11) ++grown;
            if (grown > 0 && whileHeld) whileHeld();
            return grown >= frames;
        });
        runner().touchEnded(growButton());
    }
    // Whether the last frame drew the node: a visible quad inside its box (in pixels) that
    // covers at least 40% of it (a tree picture is trimmed to its lower half).
    bool drawn(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 local[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const engine::Vec2& l : local) {
            const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(node->convertToWorldSpace(l));
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        }
        const float area = (right - left) * (bottom - top);
        const engine::DrawList& list = runner().drawList();
        for (size_t q = 0; q + 4 <= list.vertices.size(); q += 4) {
            float l = 1e9f, r = -1e9f, t = 1e9f, b = -1e9f;
            bool visible = false;
            for (size_t v = q; v < q + 4; ++v) {
                const engine::DrawVertex& d = list.vertices[v];
                l = std::min(l, d.x), r = std::max(r, d.x), t = std::min(t, d.y), b = std::max(b, d.y);
                visible = visible || d.a > 0;
            }
            const bool inside = l >= left - 0.6f && r <= right + 0.6f && t >= top - 0.6f && b <= bottom + 0.6f;
            if (visible && inside && (r - l) * (b - t) >= area * 0.4f) return true;
        }
        return false;
    }

};

TEST_F(Lv99Rules, AHiddenTreeIsInvisibleFromThePressUntilTheStickHasTipped) {
    const struct {
        int level;
        bool hidden;
    } cases[] = {{10, true}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        ASSERT_EQ(play()->getCourseEntry(c.level).hiddenTarget, c.hidden);
        engine::Node* target = tree();
        EXPECT_TRUE(target->isVisible());  // seen before the press
        bool shownWhileGrowing = false, drawnWhileGrowing = false;
        const float length = play()->getCourseEntry(c.level).x - StickRule::kBaseX;
        const int frames = static_cast<int>(length / (StickRule::kGrowthRate * play()->stickSpeed() / kFramesPerSecond));
        hold(frames, [&] {
            shownWhileGrowing = shownWhileGrowing || target->isVisible();
            drawnWhileGrowing = drawnWhileGrowing || drawn(target);
        });
        EXPECT_EQ(shownWhileGrowing, !c.hidden);
        EXPECT_EQ(drawnWhileGrowing, !c.hidden);
        // Still hidden through the kick and the tilt; shown again before the walk and the landing.
        bool shownInTilt = false;
        ASSERT_TRUE(until([&] {
            if (state() == 14 || state() == 15) shownInTilt = shownInTilt || target->isVisible();
            return state() == 19;
        }));
        EXPECT_EQ(shownInTilt, !c.hidden);
        EXPECT_TRUE(target->isVisible());
        ASSERT_TRUE(until([&] { return state() >= 20; }));
        EXPECT_TRUE(drawn(target));
        EXPECT_EQ(play()->getLevel(), c.level + 1);  // crossed
    }
}

TEST_F(Lv99Rules, AnInvisibleStickDrawsNothingWhileItIsHeld) {
    const struct {
        int level;
        bool invisible;
    } cases[] = {{30, true}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        ASSERT_EQ(play()->getCourseEntry(c.level).invisibleStick, c.invisible);
        const engine::Node* stick = play()->getChildByTag(Lv99PlayLayer::TAG_STICK);
        int framesDrawn = 0, framesHeld = 0;
        hold(30, [&] {
            ++framesHeld;
            if (drawn(stick)) ++framesDrawn;
        });
        EXPECT_GT(play()->machine().stickLength(), 10.0f);
        EXPECT_EQ(framesDrawn, c.invisible ? 0 : framesHeld);
        // After the release it is shown: faded in first when it was invisible.
        ASSERT_TRUE(until([&] { return state() == 15; }));
        runner().runFrames(1);
        EXPECT_TRUE(drawn(stick));
    }
}

TEST_F(Lv99Rules, TheMultiplierChangesTheGrowthPerSecondAndItsPlateShowsIt) {
    const struct {
        int level;
        float multiplier;
        const char* label;
    } cases[] = {{10, 1.0f, nullptr}, {20, 1.5f, "1.5"}, {70, 3.0f, "3.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        hold(kFramesPerSecond / 2);
        // Half a second of growth.
        EXPECT_NEAR(play()->machine().stickLength(), StickRule::kGrowthRate * c.multiplier * 0.5f, 0.01f);
        engine::Node* plate = play()->getChildByTag(Lv99PlayLayer::TAG_SPEED_PLATE);
        auto* label = static_cast<engine::BitmapText*>(play()->getChildByTag(Lv99PlayLayer::TAG_SPEED_LABEL));
        EXPECT_EQ(plate->isVisible(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(label->getString(), c.label);
            EXPECT_FLOAT_EQ(plate->getPositionY(), PlayLayerUtil::LayoutY(95.0f));
            EXPECT_FLOAT_EQ(label->getPositionY(), PlayLayerUtil::LayoutY(96.0f));
        }
    }
}

TEST_F(Lv99Rules, ASlidingTreeMovesWhileHeldAndTheLandingFollowsIt) {
    // Released when the tip is on the moved tree but off the place it stood at the press.
    const struct {
        int level;
        int frames;
        int sign;
    } cases[] = {{30, 66, +1}, {40, 90, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        engine::Node* target = tree();
        const float x0 = target->getPositionX(), width = target->getContentSize().width;
        runner().runFrames(30);  // not held: it stays
        EXPECT_EQ(target->getPositionX(), x0);
        hold(c.frames);
        const float moved = target->getPositionX() - x0;
        EXPECT_NEAR(moved, c.sign * 20.0f * c.frames / kFramesPerSecond, 0.05f);
        const float tip = StickRule::tip(play()->machine().stickLength());
        EXPECT_FALSE(StickRule::isLanding(tip, x0, width));
        EXPECT_TRUE(StickRule::isLanding(tip, target->getPositionX(), width));
        ASSERT_TRUE(until([&] { return state() == 9 || state() >= 24; }));
        EXPECT_EQ(play()->getLevel(), c.level + 1);
    }
}

TEST_F(Lv99Rules, TheSignsOfALevelStackUpFromTheBottomWithTheStartAndGoDownWithTheWalk) {
    using L = Lv99PlayLayer;
    const struct {
        int level;
        std::vector<std::pair<int, float>> raised;  // sign tag and its y, bottom first
    } cases[] = {
        {30, {{L::TAG_SIGN_INVISIBLE, 0.0f}, {L::TAG_SIGN_RIGHT, 25.0f}}},
        {90, {{L::TAG_SIGN_INVISIBLE, 0.0f}, {L::TAG_SIGN_HIDDEN, 25.0f}}},
        {10, {{L::TAG_SIGN_HIDDEN, 0.0f}}},
        {40, {{L::TAG_SIGN_LEFT, 0.0f}}},
        {80, {}},
    };
    const int signs[] = {L::TAG_SIGN_INVISIBLE, L::TAG_SIGN_HIDDEN, L::TAG_SIGN_RIGHT, L::TAG_SIGN_LEFT};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        // The start level's tree stands at its place at once.
        EXPECT_EQ(tree()->getPositionX(), play()->getCourseEntry(c.level).x);
        runner().runFrames(kFramesPerSecond / 2);  // raised over 0.4 s
        for (int tag : signs) {
            const engine::Node* sign = play()->getChildByTag(tag);
            float y = -96.0f;
            for (const auto& r : c.raised)
                if (r.first == tag) y = r.second;
            EXPECT_FLOAT_EQ(sign->getPositionY(), PlayLayerUtil::LayoutY(y)) << tag;
            EXPECT_EQ(sign->isVisible(), y != -96.0f) << tag;
            EXPECT_EQ(sign->getPositionX(), 40.0f) << tag;
        }
        hold(10);
        ASSERT_TRUE(until([&] { return state() == 19; }));
        runner().runFrames(kFramesPerSecond / 2);  // lowered over 0.3 s during the walk
        for (int tag : signs) EXPECT_FLOAT_EQ(play()->getChildByTag(tag)->getPositionY(), PlayLayerUtil::LayoutY(-96.0f)) << tag;
    }
}

}  // namespace
