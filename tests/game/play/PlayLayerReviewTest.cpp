// The play layer's screen, geometry and animations, node by node, in the three
// modes, with a non-zero vertical layout offset so that every fixed y is seen to
// carry it. Driven by scripted touches on the headless backend (the autoplay
// player stays detached), real save files in a fresh directory and no network.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "ApplicationConfig.h"
#include "AutoplaySession.h"
#include "PlayLayer.h"
#include "StickRule.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

namespace {

// Compares the play layer with exact frames, places, scales and timings while an AutoplaySession
// steps the game. A test calls start for a mode, waits with until for one of the play layer's
// state numbers, then looks up children by tag and reads them; cross and fall bring the game to
// the moment of interest. Touches are aimed at the nodes' own positions, so they follow the
// layout. The layout offset lives in the shared configuration, so start sets it before the session
// is built and TearDown returns it to zero after the session is gone.
constexpr int kFramesPerSecond = 60;
constexpr float kFrame = 1.0f / kFramesPerSecond;
constexpr float kOffset = 12.0f;  // the vertical layout offset used here

// Asks whether the sprite displays the stored frame of that name. A null node or one that is not a
// sprite gives false, so the caller's expectation fails without a crash.
bool Shows(const engine::Node* node, const char* frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameStore::shared().find(frame));
}

class PlayLayerReview : public testing::Test {
protected:
    void start(int mode) {
        // Assigning a new session below would build it before destroying the old one, so the old
        // one is dropped first and two never overlap.
        m_session.reset();
        ApplicationConfig::getInstance()->m_offset_y = kOffset;
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        m_session = std::make_unique<AutoplaySession>(options);
        // From here the session only supplies the runner and the frames; no touches but the
        // scripted ones reach the game.
        m_session->player().detach();
    }
    // The session goes first, so no screen is alive when the shared offset changes back for other
    // tests.
    void TearDown() override {
        m_session.reset();
        ApplicationConfig::getInstance()->m_offset_y = 0.0f;
    }
    engine::HeadlessRunner& runner() { return m_session->runner(); }
    PlayLayer* play() { return m_session->playLayer(); }
    // The value -1 stands for no play layer yet, which lets a test poll for a state from the very
    // first frame.
    int state() { return play() ? play()->getState() : -1; }
    // The limit is game time turned into frames, not wall time: 30 s become 1800 frames. The
    // result is false when the condition never held within them.
    bool until(const std::function<bool()>& pred, float seconds = 30.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    engine::Node* node(int tag) { return play()->getChildByTag(tag); }
    // Touches are given in world coordinates, while a node's position is relative to the play
    // layer.
    engine::Vec2 at(int tag) { return play()->convertToWorldSpace(node(tag)->getPosition()); }
    // The hold lasts exactly the given number of frames, which sets the stick's length. The extra
    // frame lets the game act on the release.
    void grow(int frames) {
        runner().touchBegan(at(PlayLayer::TAG_GROW_BUTTON));
        runner().runFrames(frames);
        runner().touchEnded(at(PlayLayer::TAG_GROW_BUTTON));
        runner().runFrames(1);
    }
    // One crossing aimed at the middle of the next tree; stops once the next turn waits.
    void cross() {
        ASSERT_TRUE(until([&] { return state() == 9; }));
        // The score is also the course index of the next tree: at score 0 the target is entry 0.
        // The length is measured from the stick's base to the tree's middle.
        const float length = play()->getCourseEntry(play()->getScore()).x - StickRule::kBaseX;
        // Divides the length by the growth of one frame and rounds to the nearest whole frame: a
        // quotient of 24.6 becomes 25.1 and is cut to 25. The stick thus misses the middle by
        // about half a frame's growth at most.
        grow(static_cast<int>(length / (StickRule::kGrowthRate * kFrame) + 0.5f));
        const int before = play()->getScore();
        // The score alone is not enough, because it can rise before the scene has settled; state 9
        // shows that the next turn is waiting.
        ASSERT_TRUE(until([&] { return play()->getScore() == before + 1 && state() == 9; }));
    }
    // A fall at the next tree: a tap, far too short for any course tree.
    void fall() {
        ASSERT_TRUE(until([&] { return state() == 9; }));
        runner().tap(at(PlayLayer::TAG_GROW_BUTTON));
        runner().runFrames(1);
    }

    std::unique_ptr<AutoplaySession> m_session;
};

TEST_F(PlayLayerReview, TheGameScreenNodeByNodeInEveryMode) {
    // The vertical places are written as distances down from 640. In mode 0 the background lies at
    // 640 - 467 = 173, and the offset makes it 185. Modes 1 and 2 share the night pictures.
    struct Mode {
        int mode;
        const char *bg, *sky;
        float bgY, skyY;
    } modes[] = {{0, "bg_game_1.png", "bg_game_0.png", 640.0f - 467.0f, 640.0f - 216.0f},
                 {1, "bg_game_night_1.png", "bg_game_night_0.png", 640.0f - 561.0f, 640.0f - 305.5f},
                 {2, "bg_game_night_1.png", "bg_game_night_0.png", 640.0f - 561.0f, 640.0f - 305.5f}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        start(m.mode);
        // Stops on the first frame that has a play layer, so the places below are the ones it was
        // built with, before any animation.
        ASSERT_TRUE(until([&] { return play() != nullptr; }));
        ASSERT_EQ(state(), 0);  // nothing has moved yet
        const engine::Size win = engine::SceneRunner::shared().getDesignSize();
        const float H = win.height, W = win.width, V = kOffset;
        // Places with H hang from the top edge and move with the design height; the others are
        // fixed from the bottom. For a height of 568 the header lies at 568 + 72 - 112.5 + 12 =
        // 539.5.
        struct Node {
            int tag;
            const char* frame;
            float x, y, scale;
            bool visible;
        } nodes[] = {
            {PlayLayer::TAG_PLAYER, "player.png", 10, 188 + V, 1, true},
            {PlayLayer::TAG_FALL_PLAYER, "fall.png", 10, 188 + V, 1, false},
            {PlayLayer::TAG_GROW_BUTTON, "btn_nobasu.png", 167, 50.5f + V, 1, true},
            {PlayLayer::TAG_GROW_BUTTON_ON, "btn_nobasu_on.png", 167, 50.5f + V, 1, false},
            {PlayLayer::TAG_MENU_BUTTON, "btn_menu_game.png", 294, H + 72 - 174 + V, 1, true},
            {PlayLayer::TAG_MENU_ROPE, "btn_menu_game_rope.png", 295, H + 72 - 142.5f + V, 1, true},
            {PlayLayer::TAG_BG_0, m.bg, W * 0.5f, m.bgY + V, 1.25f, true},
            {PlayLayer::TAG_BG_1, m.bg, W * 1.5f, m.bgY + V, 1.25f, true},
            {PlayLayer::TAG_BG_SKY_0, m.sky, W * 0.5f, m.skyY + V, 1.25f, true},
            {PlayLayer::TAG_BG_SKY_1, m.sky, W * 1.5f, m.skyY + V, 1.25f, true},
            {PlayLayer::TAG_FOOTER, "footer.png", 160, 34 + V, 1, true},
            {PlayLayer::TAG_HEADER, "game_header.png", 160, H + 72 - 112.5f + V, 1, true},
            {PlayLayer::TAG_HEADER_BOARD, "header_boaed.png", 160, H + 72 - 160.5f + V, 1, true},
            {PlayLayer::TAG_START_TREE, "tree00.png", -2, 173 + V, 1, true},
            {PlayLayer::TAG_STICK, "stick.png", 21, 171 + V, 1, false},
            {PlayLayer::TAG_LAST_STICK, "stick.png", 21, 171 + V, 1, false},
            {PlayLayer::TAG_START_SIGN, "start.png", 160, 298 + V, 0.1f, false},
        };
        for (const Node& n : nodes) {
            SCOPED_TRACE(n.tag);
            const engine::Node* s = node(n.tag);
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(Shows(s, n.frame)) << n.frame;
            EXPECT_FLOAT_EQ(s->getPositionX(), n.x);
            EXPECT_FLOAT_EQ(s->getPositionY(), n.y);
            EXPECT_EQ(s->getScale(), n.scale);
            EXPECT_EQ(s->isVisible(), n.visible);
            // These nodes use their tag as z-order too, so renumbering a tag also changes what is
            // drawn over what.
            EXPECT_EQ(s->getLocalZOrder(), n.tag);
        }
        // Anchored at the middle of the foot, a stick turns about its base and its position is
        // where it stands.
        for (int tag : {PlayLayer::TAG_STICK, PlayLayer::TAG_LAST_STICK})
            EXPECT_EQ(node(tag)->getAnchorPoint(), engine::Vec2(0.5f, 0.0f)) << tag;

        auto* label = dynamic_cast<engine::BitmapText*>(node(PlayLayer::TAG_SCORE_LABEL));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "0");
        EXPECT_EQ(label->getScale(), 0.53333336f);
        EXPECT_EQ(label->getColor(), engine::Color(0, 0, 0));
        EXPECT_FLOAT_EQ(label->getPositionY(), H + 72 - 170.5f + V);
        EXPECT_EQ(label->getPositionX(), 147.0f);
        EXPECT_EQ(label->getLocalZOrder(), PlayLayer::TAG_SCORE_LABEL);

        // The tree pool: ten hidden sprites per kind at (0, 640), z-order 5; tree 0 shown in its place.
        const unsigned tree0 = play()->getCourseEntry(0).tag;
        // Tags run without gaps: kind 0 has 5 to 14, kind 3 with n = 2 has 37, and kind 15 ends at
        // 164. A course entry's tag is such a node tag, so it names the sprite directly.
        for (int kind = 0; kind < 16; ++kind) {
            for (int n = 0; n < 10; ++n) {
                const int tag = kind * 10 + n + 5;
                SCOPED_TRACE(tag);
                const engine::Node* tree = node(tag);
                ASSERT_NE(tree, nullptr);
                EXPECT_TRUE(Shows(tree, PlayLayer::getTreeFrameName(kind).c_str()));
                EXPECT_EQ(tree->getLocalZOrder(), 5);
                if (static_cast<unsigned>(tag) == tree0) {
                    EXPECT_TRUE(tree->isVisible());
                    EXPECT_EQ(tree->getPositionX(), play()->getCourseEntry(0).x);
                    EXPECT_FLOAT_EQ(tree->getPositionY(), 172.6f + V);
                } else {
                    EXPECT_FALSE(tree->isVisible());
                    EXPECT_EQ(tree->getPosition(), engine::Vec2(0.0f, 640.0f + V));
                }
            }
        }
        // File numbers are one above the kind, since tree00.png is the start tree; the last kind
        // breaks the pattern with a name of its own.
        EXPECT_EQ(PlayLayer::getTreeFrameName(0), "tree01.png");
        EXPECT_EQ(PlayLayer::getTreeFrameName(14), "tree15.png");
        EXPECT_EQ(PlayLayer::getTreeFrameName(15), "tree_end.png");

        // The overlays, hidden: the pause layer at (0, 0), the clear layer just above the screen.
        const engine::Node* pause = node(PlayLayer::TAG_PAUSE_LAYER);
        ASSERT_NE(pause, nullptr);
        EXPECT_FALSE(pause->isVisible());
        // Unlike the nodes above, neither overlay carries the vertical offset in its own position.
        EXPECT_EQ(pause->getPosition(), engine::Vec2(0.0f, 0.0f));
        EXPECT_EQ(pause->getLocalZOrder(), PlayLayer::TAG_PAUSE_LAYER);
        const engine::Node* clear = node(PlayLayer::TAG_CLEAR_LAYER);
        ASSERT_NE(clear, nullptr);
        EXPECT_FALSE(clear->isVisible());
        // With cascading on, a change of the layer's opacity reaches its children as well.
        EXPECT_TRUE(clear->isCascadeOpacityEnabled());
        EXPECT_EQ(clear->getPosition(), engine::Vec2(0.0f, H));
        EXPECT_EQ(clear->getLocalZOrder(), PlayLayer::TAG_CLEAR_LAYER);
    }
}

TEST_F(PlayLayerReview, ALaterTreeIsBroughtOnBeyondTheRightEdgeAndSlidesToItsPlace) {
    start(0);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    const float length = play()->getCourseEntry(0).x - StickRule::kBaseX;
    // The crossing is started by hand because cross would return only at state 9, when the slide
    // is already over.
    grow(static_cast<int>(length / (StickRule::kGrowthRate * kFrame) + 0.5f));
    // The frame that brought tree 1 on has run state 22 and gone on into 23.
    ASSERT_TRUE(until([&] { return state() == 23; }));
    const auto& entry = play()->getCourseEntry(1);
    const engine::Node* tree = node(static_cast<int>(entry.tag));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isVisible());
    const float waiting = 420.0f + tree->getContentSize().width / 2.0f;
    // At its waiting place, or at most one frame of its 0.2 s slide from it.
    EXPECT_LE(tree->getPositionX(), waiting);
    // One frame covers 1/12 of the slide. A tree 60 wide waits at 450; if its place is 210, it
    // moves 20 a frame, so anything from 430 to 450 passes, with 0.01 for rounding.
    EXPECT_GE(tree->getPositionX(), waiting - (waiting - entry.x) * (kFrame / 0.2f) - 0.01f);
    EXPECT_FLOAT_EQ(tree->getPositionY(), 172.6f + kOffset);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    EXPECT_FLOAT_EQ(tree->getPositionX(), entry.x);
    EXPECT_FLOAT_EQ(tree->getPositionY(), 172.6f + kOffset);
    // The last stick lies across the gap just crossed, flat, at the stick base's height.
    const engine::Node* last = node(PlayLayer::TAG_LAST_STICK);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(last->getPositionY(), 171.0f + kOffset);
    const engine::Node* stick = node(PlayLayer::TAG_STICK);
    // Stick and player are back at their starting places, so each turn begins from the same spot
    // and only the last stick shows the gap just crossed.
    EXPECT_EQ(stick->getPosition(), engine::Vec2(21.0f, 171.0f + kOffset));
    EXPECT_EQ(stick->getRotation(), 0.0f);
    EXPECT_EQ(node(PlayLayer::TAG_PLAYER)->getPosition(), engine::Vec2(10.0f, 188.0f + kOffset));
    auto* label = static_cast<engine::BitmapText*>(node(PlayLayer::TAG_SCORE_LABEL));
    EXPECT_EQ(label->getString(), "1");
}

TEST_F(PlayLayerReview, TheNewRecordSquirrelRisesBobsAndLeaves) {
    start(0);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    // The save directory is fresh, so the very first crossing already beats the best score.
    const float length = play()->getCourseEntry(0).x - StickRule::kBaseX;
    grow(static_cast<int>(length / (StickRule::kGrowthRate * kFrame) + 0.5f));
    ASSERT_TRUE(until([&] { return node(PlayLayer::TAG_NEWRECORD_SQUIRREL) != nullptr; }));
    engine::Node* squirrel = node(PlayLayer::TAG_NEWRECORD_SQUIRREL);
    EXPECT_EQ(squirrel->getLocalZOrder(), PlayLayer::TAG_NEWRECORD_SQUIRREL);
    EXPECT_EQ(squirrel->getPositionX(), 300.0f);
    // A range is used because the squirrel may have moved before it is first seen. With the offset
    // it climbs from -168 to 32.
    EXPECT_LT(squirrel->getPositionY(), 20.0f + kOffset);  // on its way up from below the screen
    EXPECT_GE(squirrel->getPositionY(), -180.0f + kOffset);
    const engine::Node* text = squirrel->getChildByTag(PlayLayer::TAG_NEWRECORD_TEXT);
    const engine::Node* stare = squirrel->getChildByTag(PlayLayer::TAG_NEWRECORD_STARE);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(stare, nullptr);
    EXPECT_TRUE(Shows(text, "game_newrecord.png"));
    // Children are placed relative to the squirrel, so the layout offset does not appear in their
    // positions.
    EXPECT_EQ(text->getPosition(), engine::Vec2(-3.0f, 62.0f));
    EXPECT_EQ(stare->getPosition(), engine::Vec2(0.5f, 67.0f));
    EXPECT_EQ(text->getLocalZOrder(), PlayLayer::TAG_NEWRECORD_TEXT);
    EXPECT_EQ(stare->getLocalZOrder(), PlayLayer::TAG_NEWRECORD_STARE);

    // Up at (300, 20) after 0.2 s, bobbing 3 units, then back down and removed 1.0 s after it began.
    ASSERT_TRUE(until([&] { return squirrel->getPosition() == engine::Vec2(300.0f, 20.0f + kOffset); }, 0.3f));
    float top = squirrel->getPositionY();
    int frames = 0;
    ASSERT_TRUE(until([&] {
        ++frames;
        // This check has to come before the position is read: once the node is removed, the
        // pointer may no longer be followed.
        if (node(PlayLayer::TAG_NEWRECORD_SQUIRREL) != squirrel) return true;
        // Only the first 0.6 s, 36 frames, count towards the highest point; after that the
        // squirrel is on its way down.
        if (frames < 0.6f * kFramesPerSecond) top = std::max(top, squirrel->getPositionY());
        return false;
    }, 1.5f));
    EXPECT_FLOAT_EQ(top, 23.0f + kOffset);
    // 0.8 s are 48 frames, and two either way allow for the frames on which the wait begins and
    // the removal is noticed.
    EXPECT_NEAR(frames, 0.8f * kFramesPerSecond, 2);  // 0.6 s up there and 0.2 s on the way down
}

TEST_F(PlayLayerReview, TheFallAndTheContinueOfferInPlace) {
    start(2);  // danger: an offer after a single crossing
    cross();
    fall();
    ASSERT_TRUE(until([&] { return state() == 25; }));
    const engine::Node* faller = node(PlayLayer::TAG_FALL_PLAYER);
    EXPECT_TRUE(faller->isVisible());
    EXPECT_FALSE(node(PlayLayer::TAG_PLAYER)->isVisible());
    // The faller takes over at the end of the stick, so its x follows from the length the short
    // tap produced.
    const engine::Vec2 from(play()->getStickLength() + 17.0f, 188.0f + kOffset);
    EXPECT_EQ(faller->getPosition(), from);
    // It waits 0.2 s, then drops 270 units in 0.37 s.
    ASSERT_TRUE(until([&] { return faller->getPositionY() == from.y - 270.0f; }, 0.6f));
    EXPECT_EQ(faller->getPositionX(), from.x);
    // The stick has swung past flat and hangs straight down from its base.
    EXPECT_EQ(node(PlayLayer::TAG_STICK)->getRotation(), 180.0f);

    ASSERT_TRUE(until([&] { return state() == 29; }, 2.0f));
    EXPECT_EQ(play()->getContinueCountdown(), 1);
    // Twelve frames, twice the length of the opening, so scales and opacity have reached their
    // final values.
    runner().runFrames(kFramesPerSecond / 5);  // the offer's 0.1 s opening has ended
    auto* shade = dynamic_cast<engine::ColorLayer*>(node(PlayLayer::TAG_CONTINUE_SHADE));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 200);
    EXPECT_EQ(shade->getContentSize(), engine::SceneRunner::shared().getDesignSize());
    struct Part {
        int tag;
        const char* frame;
        float x, y, scale;
    } parts[] = {{PlayLayer::TAG_CONTINUE_PANEL, "bg_reward_ad_1.png", 160, 295, 1.25f},
                 {PlayLayer::TAG_CONTINUE_YES, "btn_reward_ad_yes.png", 100, 247, 1.0f},
                 {PlayLayer::TAG_CONTINUE_NO, "btn_reward_ad_no.png", 220, 247, 1.0f}};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.tag);
        const engine::Node* n = node(p.tag);
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(Shows(n, p.frame));
        // The table holds the places without the offset: the panel's 295 is expected at 307.
        EXPECT_EQ(n->getPosition(), engine::Vec2(p.x, p.y + kOffset));
        EXPECT_EQ(n->getScale(), p.scale);
        EXPECT_EQ(n->getLocalZOrder(), p.tag);
    }
    EXPECT_EQ(shade->getLocalZOrder(), PlayLayer::TAG_CONTINUE_SHADE);

    // Declined: the offer fades out and the game ends with the game-over sound.
    runner().tap(at(PlayLayer::TAG_CONTINUE_NO));
    // The parts are still children at this state, faded to zero and not removed, which is why they
    // can be looked up by tag below.
    ASSERT_TRUE(until([&] { return state() == 27; }, 1.0f));
    for (int tag : {PlayLayer::TAG_CONTINUE_SHADE, PlayLayer::TAG_CONTINUE_PANEL, PlayLayer::TAG_CONTINUE_YES,
                    PlayLayer::TAG_CONTINUE_NO})
        EXPECT_EQ(node(tag)->getOpacity(), 0) << tag;
    EXPECT_EQ(runner().audio().countEffect("Sound/gameover.wav"), 1);
    // Declining the offer keeps the point from the one crossing made.
    EXPECT_EQ(play()->getScore(), 1);
}

}  // namespace
