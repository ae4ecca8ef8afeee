// The pause menu, the clear screen and the result screen, node by node and state
// by state: real games on the headless backend (the autoplay player plays up to
// the result and then lets go), real save files in a fresh directory, and for the
// rank-up celebration our own ranking service on loopback.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "BaseWebAPI.h"
#include "ClearLayer.h"
#include "DB_Player.h"
#include "DataRankingManager.h"
#include "InterstitialPacing.h"
#include "PauseLayer.h"
#include "PlayLayer.h"
#include "RankingServiceProcess.h"
#include "ResultLayer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

namespace {

// Turns the seconds of until() into frames, so the time limits count game frames and not
// wall-clock time: 2.0f becomes 120 frames.
constexpr int kFramesPerSecond = 60;

// Node positions grow upward, while the tables below give y from the top edge: Top(524) is 116.
float Top(float y) { return 640.0f - y; }  // a y written downward from the top of the 640 layout

// Compares by the frame on display, looked up by name in the shared store. A null node or one that
// is not a Sprite gives false, so a missing child fails the expectation instead of crashing.
bool Shows(const engine::Node* node, const char* frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameStore::shared().find(frame));
}

// Holds one running game at a time. A test calls start() first, because the other helpers go
// through m_session; they look the layers up afresh on each call, since a layer may appear late or
// leave the tree.
class OverlayReview : public testing::Test {
protected:
    // Takes the options by value, so the changes made here never reach the caller's copy. The old
    // session is reset first; the assignment below would otherwise build the new game while the
    // old one was still alive.
    void start(AutoplayOptions options) {
        m_session.reset();
        // The own ranks are the process's: a session stands for a fresh launch.
        DB_Player::getInstance()->ForgetPlayerRankings();
        options.headless = true;
        // A name chosen by the test is kept; only an empty one is filled in.
        if (options.name.empty()) options.name = "Reviewer";
        m_session = std::make_unique<AutoplaySession>(options);
    }
    engine::HeadlessRunner& runner() { return m_session->runner(); }
    PlayLayer* play() { return m_session->playLayer(); }
    // Runs the game until pred holds or the time is used up, and the tests assert on the result.
    // The default of 120 seconds allows 7200 frames, and a fraction of a frame is cut off by the
    // cast.
    bool until(const std::function<bool()>& pred, float seconds = 120.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    // Null while there is no play layer or the result layer has not been added yet. The cast is
    // unchecked and relies on the tag belonging to a ResultLayer alone.
    ResultLayer* result() {
        return play() ? static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER)) : nullptr;
    }
    int resultState() { return result() ? result()->getState() : -1; }
    // Lets the autoplay player play until the result screen has slid in, then takes over.
    void playToTheResult() {
        // ASSERT macros return from the enclosing function, so this helper and tapChild() have to
        // be void.
        ASSERT_TRUE(until([&] { return result() != nullptr; }));
        // Detached as soon as the layer exists, before it accepts touches, so that the taps on the
        // result screen come from the test alone.
        m_session->player().detach();
        // The layer turns its touches on once it has slid in; a tap sent earlier would not count.
        ASSERT_TRUE(until([&] { return result()->isTouchEnabled(); }));
    }
    // A node's position is in its parent's coordinates, so the parent does the conversion. The
    // parent passed here must therefore be the direct one: a button inside a group needs the
    // group, not the layer around it.
    void tapChild(engine::Node* parent, int tag) {
        ASSERT_NE(parent, nullptr);
        engine::Node* node = parent->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << tag;
        runner().tap(parent->convertToWorldSpace(node->getPosition()));
    }
    // The count belongs to the runner of the current session and starts again with the next
    // start(). Tests that tap buttons take the count beforehand and check the difference.
    int effects(const char* file) { return runner().audio().countEffect(file); }

    std::unique_ptr<AutoplaySession> m_session;
};

// As the table has it, a counter below 2 goes up by one; then, if it has reached 2 and an ad is
// loaded, the ad is shown and the counter returns to 0. Without a loaded ad it stays where it is:
// 1 becomes 2, then 2 stays 2 until a load succeeds.
TEST(InterstitialPacingRule, EachRetryMovesTheSharedCounterOneStep) {
    // The rows with 3 and -1 cover values outside the normal cycle: 3 is shown as soon as an ad is
    // loaded and is not raised further without one, and -1 only climbs to 0.
    struct Case {
        int counter;
        bool loaded;
        int after;
        bool shown;
    } cases[] = {
        {0, true, 1, false}, {1, true, 0, true},  {2, true, 0, true},  {0, false, 1, false},
        {1, false, 2, false}, {2, false, 2, false}, {3, false, 3, false}, {3, true, 0, true},
        {-1, true, 0, false},
    };
    for (const Case& c : cases) {
        // Step() changes its argument, so it works on a copy and the row keeps the start value for
        // the failure messages.
        int counter = c.counter;
        EXPECT_EQ(InterstitialPacing::Step(counter, c.loaded), c.shown) << c.counter << " " << c.loaded;
        EXPECT_EQ(counter, c.after) << c.counter << " " << c.loaded;
    }
}

// Checks the pause layer while it is still hidden, since its nodes are already in place by then,
// and afterwards opens it through the real menu button to try the title button.
TEST_F(OverlayReview, ThePauseMenuStandsAroundTheMiddleOfTheWindow) {
    AutoplayOptions options;
    options.offline = true;
    start(options);
    // With the player detached nobody starts or advances the game, so the layers can be examined
    // at leisure.
    m_session->player().detach();
    ASSERT_TRUE(until([&] { return play() && play()->getState() == 9; }));
    auto* pause = static_cast<PauseLayer*>(play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER));
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->isVisible());
    EXPECT_EQ(pause->getState(), 2);
    // The menu is placed relative to the real design height, which need not be 640. At 640 the
    // rows below come to 320, 358, 288 and 218.
    const float H = engine::SceneRunner::shared().getDesignSize().height;
    auto* shade = dynamic_cast<engine::ColorLayer*>(pause->getChildByTag(PauseLayer::TAG_SHADE));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 200);
    EXPECT_EQ(shade->getColor(), engine::Color(0, 0, 0));
    // Only the last row has a fixed y: it is counted from the bottom edge and does not follow the
    // middle of the window. It is also the one node that starts hidden.
    struct Row {
        int tag;
        const char* frame;
        float scale, y;
        bool visible;
    } rows[] = {
        {1, "bg_menu.png", 1.0f, H / 2, true},
        {4, "btn_continue_menu.png", 1.25f, H / 2 + 38, true},
        {3, "btn_retry_menu.png", 1.25f, H / 2 - 32, true},
        {5, "btn_title_menu.png", 1.25f, H / 2 - 102, true},
        {6, "bg_housead_2.png", 1.0f, 80.0f, false},
    };
    for (const Row& r : rows) {
        engine::Node* node = pause->getChildByTag(r.tag);
        ASSERT_NE(node, nullptr) << r.tag;
        EXPECT_TRUE(Shows(node, r.frame)) << r.tag;
        EXPECT_EQ(node->getPosition(), engine::Vec2(160.0f, r.y)) << r.tag;
        EXPECT_EQ(node->getScale(), r.scale) << r.tag;
        EXPECT_EQ(node->isVisible(), r.visible) << r.tag;
        // The tag doubles as the z order, so renumbering a tag also changes which node is drawn on
        // top.
        EXPECT_EQ(node->getLocalZOrder(), r.tag);
    }

    // The title button: the pause layer stops (state 4) and the play layer leaves.
    runner().tap(play()->convertToWorldSpace(play()->getChildByTag(PlayLayer::TAG_MENU_BUTTON)->getPosition()));
    // The pause has to be in effect before the title button is tapped, because the pause layer is
    // hidden until then.
    ASSERT_TRUE(play()->IsPauseGame());
    // Taken after the tap on the menu button, so that only the title button's own sound is in the
    // difference.
    const int hits = effects("Sound/hit.wav");
    tapChild(pause, PauseLayer::TAG_TITLE);
    EXPECT_EQ(pause->getState(), 4);
    EXPECT_EQ(effects("Sound/hit.wav"), hits + 1);
}

// Builds each clear layer by hand over one running game, so the five modes can be compared without
// playing any of them to the end.
TEST_F(OverlayReview, TheClearScreenShowsThePictureOfItsMode) {
    AutoplayOptions options;
    options.offline = true;
    start(options);
    m_session->player().detach();
    ASSERT_TRUE(until([&] { return play() && play()->getState() == 9; }));
    // Normal and challenge share a picture. Lv99 is the only mode with a different layout: its
    // picture sits 21 lower and its button 30 lower.
    struct Case {
        GameScene::GameSceneMode mode;
        const char* picture;
        float pictureY, buttonY;
    } cases[] = {
        {GameScene::GAME_SCENE_MODE_NORMAL, "bg_congratulations.png", 348, 126},
        {GameScene::GAME_SCENE_MODE_HARD, "bg_congratulations_pro2.png", 348, 126},
        {GameScene::GAME_SCENE_MODE_DANGER, "bg_congratulations_pro.png", 348, 126},
        {GameScene::GAME_SCENE_MODE_LV99, "bg_congratulations_lv99.png", 327, 96},
        {GameScene::GAME_SCENE_MODE_CHALLANGE, "bg_congratulations.png", 348, 126},
    };
    for (const Case& c : cases) {
        // The pointer shares ownership, so the layer outlives removeFromParent() and goes at the
        // end of the pass.
        engine::IntrusivePtr<ClearLayer> clear = engine::create<ClearLayer>();
        ASSERT_NE(clear, nullptr);
        play()->getParent()->addChild(clear, 77, 77);
        // Load() picks the picture for the mode, so the children are looked up only after it.
        clear->Load(c.mode);
        auto* shade = dynamic_cast<engine::ColorLayer*>(clear->getChildByTag(ClearLayer::TAG_SHADE));
        ASSERT_NE(shade, nullptr) << c.mode;
        EXPECT_EQ(shade->getOpacity(), 200);
        engine::Node* picture = clear->getChildByTag(ClearLayer::TAG_PICTURE);
        engine::Node* button = clear->getChildByTag(ClearLayer::TAG_RESULT_BUTTON);
        ASSERT_NE(picture, nullptr) << c.mode;
        ASSERT_NE(button, nullptr) << c.mode;
        EXPECT_TRUE(Shows(picture, c.picture)) << c.mode;
        EXPECT_EQ(picture->getPosition(), engine::Vec2(160.0f, c.pictureY)) << c.mode;
        EXPECT_EQ(picture->getScale(), 1.0f);
        EXPECT_TRUE(Shows(button, "btn_result.png")) << c.mode;
        EXPECT_EQ(button->getPosition(), engine::Vec2(160.0f, c.buttonY)) << c.mode;
        // Each pass uses the same tag and z order, so the layer is taken out before the next one
        // is added.
        clear->removeFromParent();
    }
}

// The result screen of one mode, built by hand over a running game. An animated
// piece shows the first frame of its animation at once (the last one when reversed).
struct SpriteRow {
    // x and y are the position with y counted from the top. A negative scaleX means the sprite is
    // mirrored.
    int tag;
    const char* frame;
    float x, y, scaleX, scaleY;
};
// One scale serves both axes here, unlike in SpriteRow.
struct LabelRow {
    int tag;
    const char* text;
    float x, y, scale;
};

// Checks direct children only, so each group gets its own call. A missing node ends this call and
// leaves its remaining rows unchecked; where and the tag tell which table and row failed.
void ExpectSprites(engine::Node* parent, const std::vector<SpriteRow>& rows, const char* where) {
    for (const SpriteRow& r : rows) {
        engine::Node* node = parent->getChildByTag(r.tag);
        ASSERT_NE(node, nullptr) << where << " " << r.tag;
        EXPECT_TRUE(Shows(node, r.frame)) << where << " " << r.tag << " " << r.frame;
        EXPECT_EQ(node->getPosition(), engine::Vec2(r.x, Top(r.y))) << where << " " << r.tag;
        EXPECT_EQ(node->getScaleX(), r.scaleX) << where << " " << r.tag;
        EXPECT_EQ(node->getScaleY(), r.scaleY) << where << " " << r.tag;
        // As in the pause menu, the drawing order has to follow the tags.
        EXPECT_EQ(node->getLocalZOrder(), r.tag) << where << " " << r.tag;
    }
}

// A child of another type counts as missing, because the cast then gives null. The colour is not
// in the rows: each label must be black.
void ExpectLabels(engine::Node* parent, const std::vector<LabelRow>& rows, const char* where) {
    for (const LabelRow& r : rows) {
        auto* label = dynamic_cast<engine::BitmapText*>(parent->getChildByTag(r.tag));
        ASSERT_NE(label, nullptr) << where << " " << r.tag;
        EXPECT_EQ(label->getString(), r.text) << where << " " << r.tag;
        EXPECT_EQ(label->getPosition(), engine::Vec2(r.x, Top(r.y))) << where << " " << r.tag;
        // Compared with a tolerance because scales such as 2/3 have no exact float value.
        EXPECT_FLOAT_EQ(label->getScale(), r.scale) << where << " " << r.tag;
        EXPECT_EQ(label->getColor(), engine::Color(0, 0, 0)) << where << " " << r.tag;
    }
}

// Passes the numbers straight to the layer, without a played game behind them, and then compares
// each group with its table in both layouts.
TEST_F(OverlayReview, TheResultScreenPlacesEveryPieceOfItsTables) {
    AutoplayOptions options;
    options.offline = true;
    start(options);
    m_session->player().detach();
    ASSERT_TRUE(until([&] { return play() && play()->getState() == 9; }));
    // The old rank comes from the ranking record when the account state holds none.
    long rank = 0, score = 0;
    // Makes sure the account state really is empty, as start() should have left it; otherwise the
    // 42 stored below would not be the value under test.
    ASSERT_FALSE(DB_Player::getInstance()->GetPlayerRanking(rank, score, DataRankingManager::KIND_NORMAL));
    DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_rank = 42;

    for (bool lv99 : {false, true}) {
        const char* where = lv99 ? "lv99" : "normal";
        engine::IntrusivePtr<ResultLayer> layer = engine::create<ResultLayer>();
        ASSERT_NE(layer, nullptr);
        play()->getParent()->addChild(layer, 77, 77);
        // Score 12, best 34 and the new-record flag are taken as given, although 12 does not beat
        // 34. Different numbers show which label takes which value.
        layer->SetResultInfo(12, 34, true,
                             lv99 ? GameScene::GAME_SCENE_MODE_LV99 : GameScene::GAME_SCENE_MODE_NORMAL);
        EXPECT_EQ(layer->getState(), 1);

        auto* dim = dynamic_cast<engine::ColorLayer*>(layer->getChildByTag(ResultLayer::TAG_DIM));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getOpacity(), 200);

        engine::Node* banner = layer->getChildByTag(ResultLayer::TAG_NEWRECORD_GROUP);
        ASSERT_NE(banner, nullptr);
        EXPECT_EQ(banner->getLocalZOrder(), 1);
        // The two stars mirror each other about x 160 (268 + 52 = 320). The left one also runs its
        // animation in reverse, so it starts on frame 3 while the right one starts on frame 0.
        ExpectSprites(banner,
                      {{2, "bg_newrecord.png", 160, 242, 1, 1},
                       {4, "newrecord_stare_0.png", 268, 266, 0.8f, 0.8f},
                       {5, "newrecord_stare_3.png", 52, 266, -0.8f, 0.8f},
                       {8, lv99 ? "newrecord_1.png" : "newrecord_0.png", lv99 ? 114.5f : 205.0f,
                        lv99 ? 277.5f : 278.0f, 1, 1},
                       {3, "title_newrecord_0.png", 161, 191, 1, 1}},
                      where);
        // The number and the picture beside it swap sides: the number is on the left in normal
        // mode (128 against 205) and on the right in Lv99 (180 against 114.5).
        ExpectLabels(banner, {{7, "12", lv99 ? 180.0f : 128.0f, 269, 1}}, where);

        ExpectSprites(layer.get(),
                      {{9, "rank_loading_0.png", 160, 412, 1, 1},
                       {10, "rank_load_error.png", 160, 403, 1, 1},
                       {12, "btn_road_retry.png", 80, 524, 1, 1},
                       {11, "btn_next.png", 240, 524, 1, 1},
                       {20, "btn_next.png", 160, 604, 1, 1}},
                      where);
        // Only the loading animation is visible at first. The error picture and the buttons wait
        // both hidden and fully transparent, so that they can fade in later.
        EXPECT_TRUE(layer->getChildByTag(9)->isVisible());
        for (int tag : {10, 11, 12, 20}) {
            EXPECT_FALSE(layer->getChildByTag(tag)->isVisible()) << tag;
            EXPECT_EQ(layer->getChildByTag(tag)->getOpacity(), 0) << tag;
        }

        engine::Node* rankUp = layer->getChildByTag(ResultLayer::TAG_RANKUP_GROUP);
        ASSERT_NE(rankUp, nullptr);
        EXPECT_FALSE(rankUp->isVisible());
        // Parked one layout width to the right; by the time the celebration stands still the group
        // has moved to (0, 0).
        EXPECT_EQ(rankUp->getPosition(), engine::Vec2(320, 0));
        ExpectSprites(rankUp,
                      {{14, "bg_rankup.png", 160, 469, 1, 1},
                       {16, "newrecord_stare_0.png", 269, 448, 0.8f, 0.8f},
                       {17, "newrecord_stare_3.png", 50, 448, -0.8f, 0.8f},
                       {15, "rankup_arrows0.png", 160, 491, 1, 1}},
                      where);
        // The new rank reads 0 until the service answers. The old rank is the 42 stored above, and
        // the Lv99 layer is expected to show it from the same normal record.
        ExpectLabels(rankUp, {{19, "0", 160, 452, 0.63f}, {18, "42", 160, 532, 0.63f}}, where);

        engine::Node* panel = layer->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 30);
        // With cascading opacity a fade of the panel carries its children along, so the buttons
        // and labels need no fade of their own.
        EXPECT_TRUE(panel->isCascadeOpacityEnabled());
        EXPECT_FALSE(panel->isVisible());  // a new record: hidden until the celebration is over
        EXPECT_EQ(panel->getOpacity(), 0);
        ExpectSprites(panel,
                      {{31, "bg_result.png", 156.5f, 290.5f, 1, 1},
                       {39, "btn_title.png", 85, 458, 1.25f, 1.25f},
                       {40, "btn_retry.png", 235, 458, 1.25f, 1.25f},
                       {41, "bg_housead_2.png", 160, 648.5f, 1, 1},
                       {33, "newrecord_stare_0.png", 277, 268, 0.8f, 0.8f},
                       {34, "newrecord_stare_3.png", 43, 268, -0.8f, 0.8f},
                       {35, lv99 ? "result_1.png" : "result_0.png", lv99 ? 109.0f : 221.0f, 341, 1, 1},
                       {37, lv99 ? "result_best_1.png" : "result_best_0.png", lv99 ? 184.0f : 249.0f, 398, 1, 1},
                       {32, lv99 ? "result_title_1.png" : "result_title_0.png", 160, 267, 1, 1}},
                      where);
        EXPECT_FALSE(panel->getChildByTag(41)->isVisible());
        ExpectLabels(panel,
                     {{36, "12", lv99 ? 180.0f : 130.0f, 335, 1}, {38, "34", lv99 ? 226.0f : 196.0f, 393, 2.0f / 3.0f}},
                     where);
        layer->removeFromParent();
    }

    // No old rank anywhere: no old-rank label.
    DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL).m_rank = -1;
    engine::IntrusivePtr<ResultLayer> layer = engine::create<ResultLayer>();
    play()->getParent()->addChild(layer, 77, 77);
    layer->SetResultInfo(5, 5, true, GameScene::GAME_SCENE_MODE_NORMAL);
    // The label is left out altogether, so code that looks for it has to expect null, even on a
    // new record.
    EXPECT_EQ(layer->getChildByTag(ResultLayer::TAG_RANKUP_GROUP)->getChildByTag(ResultLayer::TAG_OLD_RANK), nullptr);
    layer->removeFromParent();
}

// Plays a real game to a new record whose submission cannot reach a service, then follows the
// error screen through its retries to the result panel.
TEST_F(OverlayReview, AFailedSubmissionOffersTwoRetriesThenOnlyTheNextButton) {
    std::string url;
    {
        // Started only to obtain a loopback address that was really in use. The address is copied
        // out, because the service ends with this block.
        RankingServiceProcess service(TREELINE_RANKING_SERVER);
        ASSERT_TRUE(service.IsRunning());
        url = service.BaseUrl();
    }  // stopped: the request is sent and refused
    AutoplayOptions options;
    options.rankingUrl = url;
    // The missed tree gives the score: 2 is above the best of a fresh install, so it is a new
    // record and gets submitted.
    options.missAt = 2;
    start(options);
    playToTheResult();
    ResultLayer* r = result();
    const int hits = effects("Sound/hit.wav");

    // Three failures are the first attempt plus two retries.
    for (int failure = 1; failure <= 3; ++failure) {
        ASSERT_TRUE(until([&] { return r->getState() == 8; }, 60.0f)) << failure;
        EXPECT_EQ(BaseWebAPI::m_status_str, "") << failure;  // the finished task leaves no status text
        EXPECT_EQ(r->getChildByTag(ResultLayer::TAG_LOADING)->getOpacity(), 0);
        engine::Node* error = r->getChildByTag(ResultLayer::TAG_LOAD_ERROR);
        engine::Node* next = r->getChildByTag(ResultLayer::TAG_ERROR_NEXT);
        engine::Node* retry = r->getChildByTag(ResultLayer::TAG_RETRY_LOADING);
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(next->isVisible());
        // After failures 1 and 2 both buttons are offered. After the third the retry button is
        // gone and the next button moves from 240 to the middle at 160.
        EXPECT_EQ(retry->isVisible(), failure < 3) << failure;
        EXPECT_EQ(next->getPositionX(), failure < 3 ? 240.0f : 160.0f) << failure;
        // Waits for the fade-in to finish, so the tap below meets fully shown buttons.
        ASSERT_TRUE(until([&] { return next->getOpacity() == 255; }, 1.0f));
        if (failure == 3) break;
        tapChild(r, ResultLayer::TAG_RETRY_LOADING);
        // The count goes up at the tap itself, before the new attempt has an outcome.
        EXPECT_EQ(r->getRetryCount(), failure);
        EXPECT_EQ(effects("Sound/hit.wav"), hits + failure);
        // This sound accompanies every attempt: once for the first submission and once per retry,
        // so the tap after failure 1 makes it 2.
        EXPECT_EQ(effects("Sound/update_score_2.mp3"), failure + 1);
        // The tap clears the whole error display at once; the next failure has to fade it in from
        // zero again.
        for (engine::Node* n : {error, next, retry}) {
            EXPECT_FALSE(n->isVisible());
            EXPECT_EQ(n->getOpacity(), 0);
        }
    }
    // The hidden retry-loading button is not heard where it stood.
    runner().tap(r->convertToWorldSpace(engine::Vec2(80.0f, Top(524.0f))));
    EXPECT_EQ(r->getState(), 8);
    EXPECT_EQ(r->getRetryCount(), 2);

    tapChild(r, ResultLayer::TAG_ERROR_NEXT);
    // The panel has two seconds, or 120 frames, to fade in; state 20 means it is ready.
    ASSERT_TRUE(until([&] { return r->getState() == 20; }, 2.0f));
    engine::Node* panel = r->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 255);
    // The celebration's nodes are removed, not just hidden, so a lookup by tag gives null from
    // here on.
    for (int tag : {ResultLayer::TAG_RANKUP_GROUP, ResultLayer::TAG_NEWRECORD_GROUP, ResultLayer::TAG_RANKUP_NEXT})
        EXPECT_EQ(r->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(effects("Sound/update_score.mp3"), 0);  // no celebration
}

// Follows the successful path twice against one running service, so that the second round meets
// the rank and the save files the first one left behind.
TEST_F(OverlayReview, AnAcceptedSubmissionCelebratesAndStoresTheAnnouncedRank) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    // The process id keeps test processes that run side by side out of each other's directories.
    // The removal below clears what an earlier process with the same id may have left.
    const std::string dataDir = std::filesystem::temp_directory_path() / ("overlay-review-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);

    // Two games on the same save files: a first new best (the squirrels cut short by a
    // tap), then a better one (the squirrels leave by themselves after their 3.5 s).
    for (int round = 0; round < 2; ++round) {
        AutoplayOptions options;
        options.rankingUrl = service.BaseUrl();
        options.dataDir = dataDir;
        // Scores of 2 and then 3: the second has to be higher to count as a new record on the same
        // save files.
        options.missAt = 2 + round;
        start(options);
        playToTheResult();
        ResultLayer* r = result();
        std::vector<int> seen;
        // Notes each change of state while waiting. It looks once per check, so a state that comes
        // and goes between two checks is missed, which is why the order test further down
        // tolerates gaps. Both waits add to the same list.
        auto watch = [&](int wanted) {
            return until([&] {
                const int st = r->getState();
                if (seen.empty() || seen.back() != st) seen.push_back(st);
                return st == wanted;
            }, 30.0f);
        };
        ASSERT_TRUE(watch(12)) << round;
        EXPECT_EQ(BaseWebAPI::m_status_str, "");
        EXPECT_EQ(effects("Sound/update_score_2.mp3"), 1);
        EXPECT_EQ(effects("Sound/update_score.mp3"), 1);
        EXPECT_EQ(effects("Sound/clear.mp3"), 1);
        engine::Node* rankUp = r->getChildByTag(ResultLayer::TAG_RANKUP_GROUP);
        EXPECT_TRUE(rankUp->isVisible());
        // The group has slid in from (320, 0), where it was parked when the layer was built.
        EXPECT_EQ(rankUp->getPosition(), engine::Vec2(0, 0));
        auto* newRank = dynamic_cast<engine::BitmapText*>(rankUp->getChildByTag(ResultLayer::TAG_NEW_RANK));
        ASSERT_NE(newRank, nullptr);
        long rank = 0, score = 0;
        // The label, the account state and later the stored record must agree on one rank; rank
        // and score are kept for that last comparison.
        ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, DataRankingManager::KIND_NORMAL));
        EXPECT_EQ(newRank->getString(), std::to_string(rank));
        EXPECT_EQ(score, 2 + round);
        // The second new best shows the rank the first one announced as the old rank.
        auto* oldRank = dynamic_cast<engine::BitmapText*>(rankUp->getChildByTag(ResultLayer::TAG_OLD_RANK));
        // Only the second round checks the old rank. A null check comes first because the label
        // exists only when there is an old rank.
        if (round == 1) {
            ASSERT_NE(oldRank, nullptr);
            EXPECT_EQ(oldRank->getString(), "1");
        }
        // The eight squirrels stand (and hop) in a row along the bottom.
        for (int i = 0; i < 8; ++i) {
            engine::Node* squirrel = r->getChildByTag(ResultLayer::TAG_SQUIRREL_FIRST + i);
            ASSERT_NE(squirrel, nullptr) << i;
            EXPECT_EQ(squirrel->getLocalZOrder(), ResultLayer::TAG_SQUIRREL_FIRST + i);
            // The row runs from x 23 to 23 + 39 * 7 = 296.
            EXPECT_EQ(squirrel->getPositionX(), 23.0f + 39.0f * static_cast<float>(i));
            // A squirrel may be caught in mid-hop, so its height is given as a range: 29.5 on the
            // ground and up to 3 above that.
            EXPECT_GE(squirrel->getPositionY(), Top(610.5f));
            EXPECT_LE(squirrel->getPositionY(), Top(610.5f) + 3.0f);
        }
        const int hitsBefore = effects("Sound/hit.wav");
        if (round == 0) {
            runner().tap(engine::Vec2(160, 300));  // anywhere: cuts the wait short, no sound
            // At least 13 and not exactly 13, because the layer may already have moved on by the
            // time the tap returns.
            EXPECT_GE(r->getState(), 13);
            EXPECT_EQ(effects("Sound/hit.wav"), hitsBefore);
        }
        ASSERT_TRUE(watch(16)) << round;
        // The one permitted order. State 8, the failed submission, is not in it, so a failure
        // would be caught here too.
        const std::vector<int> flow = {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16};
        size_t at = 0;
        // Checks that the noted states follow that order, with gaps allowed. For 12, 14, 16 the
        // index goes to 6, 8 and 10; a 12 after a 14 would find no match ahead, run to 11, the end
        // of the list, and fail.
        for (int st : seen) {
            while (at < flow.size() && flow[at] != st) ++at;
            ASSERT_LT(at, flow.size()) << "state " << st << " out of order in round " << round;
        }
        // Gaps are not allowed everywhere: these four states must have been seen.
        for (int st : {4, 12, 14, 16}) EXPECT_NE(std::find(seen.begin(), seen.end(), st), seen.end()) << st;
        // The squirrels are removed by state 16, whether a tap cut them short or their time ran
        // out.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(r->getChildByTag(ResultLayer::TAG_SQUIRREL_FIRST + i), nullptr) << i;
        engine::Node* next = r->getChildByTag(ResultLayer::TAG_RANKUP_NEXT);
        EXPECT_TRUE(next->isVisible());
        EXPECT_EQ(next->getOpacity(), 255);

        tapChild(r, ResultLayer::TAG_RANKUP_NEXT);
        // One more than before the tap that cut the wait short, which confirms again that that tap
        // was silent.
        EXPECT_EQ(effects("Sound/hit.wav"), hitsBefore + 1);
        const DataRanking& record = DataRankingManager::getInstance()->getData(DataRankingManager::KIND_NORMAL);
        // By now the announced rank and score are in the ranking record, where the next round
        // finds its old rank.
        EXPECT_EQ(record.m_rank, rank);
        EXPECT_EQ(record.m_rankScore, score);
        ASSERT_TRUE(until([&] { return r->getState() == 20; }, 2.0f));
        EXPECT_EQ(r->getChildByTag(ResultLayer::TAG_RESULT_GROUP)->getOpacity(), 255);
        for (int tag : {ResultLayer::TAG_RANKUP_GROUP, ResultLayer::TAG_NEWRECORD_GROUP, ResultLayer::TAG_RANKUP_NEXT})
            EXPECT_EQ(r->getChildByTag(tag), nullptr) << tag;
    }
    // The session keeps its files in this directory, so it has to end before the directory is
    // removed.
    m_session.reset();
    std::filesystem::remove_all(dataDir);
}

TEST_F(OverlayReview, TheTitleButtonOfTheResultPanelLeavesTheGame) {
    AutoplayOptions options;
    options.offline = true;
    options.missAt = 0;  // score 0 on a fresh install: no new record, straight to the panel
    start(options);
    playToTheResult();
    ResultLayer* r = result();
    // Without a new record there is no submission to wait for, so two seconds are enough, even
    // though no service is running.
    ASSERT_TRUE(until([&] { return r->getState() == 20; }, 2.0f));
    EXPECT_EQ(r->getChildByTag(ResultLayer::TAG_NEWRECORD_GROUP), nullptr);
    EXPECT_EQ(r->getChildByTag(ResultLayer::TAG_LOADING), nullptr);
    const int hits = effects("Sound/hit.wav");
    // The title button is a child of the panel, not of the layer, so the panel is the parent whose
    // coordinates count.
    tapChild(r->getChildByTag(ResultLayer::TAG_RESULT_GROUP), ResultLayer::TAG_TITLE_BUTTON);
    EXPECT_EQ(effects("Sound/hit.wav"), hits + 1);
    EXPECT_EQ(r->getState(), 20);  // the play layer leaves; the panel stays as it is
    // Either outcome is accepted, as the play layer may still be finishing or already be gone.
    ASSERT_TRUE(until([&] { return !play() || play()->IsFinishGame(); }, 2.0f));
}

}  // namespace
