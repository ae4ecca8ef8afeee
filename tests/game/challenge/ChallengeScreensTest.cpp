// The challenge screens node by node and state by state, on the headless backend
// with the game's assets and real save files in a fresh directory: the
// announcement, the challenge play layer with a match record of the test's
// choosing (played by the autoplay player or by scripted touches), and the
// challenge result.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AnnounceLocalScene.h"
#include "AutoplaySession.h"
#include "ChallangePlayLayer.h"
#include "ChallangeResultLayer.h"
#include "ChallengeAutoPlayer.h"
#include "ClassData.h"
#include "DataPlayerManager.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "GameScene.h"
#include "PlayLayerUtil.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"
#include "engine/text/SystemText.h"

namespace {

// The limits in these tests are given in seconds, while runUntil counts frames; until() converts
// with this rate, so 2.0f allows 120 frames.
constexpr int kFramesPerSecond = 60;

// Screen positions below are noted from the top, while node positions count from the bottom:
// Top(467) is 173.
float Top(float y) {
    return 640.0f - y;
}  // a y written downward from the top of the 640 layout

// Answers false for a null node and for one that is no sprite, so a wrong node fails the
// expectation instead of crashing the test.
bool Shows(const engine::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameStore::shared().find(frame));
}

// Tries both label types, as the counters and the names need not be of the same one. The fallback
// text makes a missing or wrong node show up readably in the failed comparison.
std::string Text(const engine::Node* node) {
    if (auto* bitmap = dynamic_cast<const engine::BitmapText*>(node)) return bitmap->getString();
    if (auto* system = dynamic_cast<const engine::SystemText*>(node)) return system->getString();
    return "(no label)";
}

// Holds one session per test and finds the layers through the running scene. The accessors look
// them up afresh on each call and return null while that layer is not there, so a test waits for a
// layer with until() before it keeps the pointer.
class ChallengeScreens : public testing::Test {
protected:
    // A challenge session; the autoplay player is detached, the test drives.
    void start(uint32_t seed = 5489u) {
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = GameScene::GAME_SCENE_MODE_CHALLANGE;
        options.seed = seed;
        // The new session is built before the assignment destroys the old one. A test that starts
        // several times therefore resets m_session at the end of each pass, so that two never
        // overlap.
        m_session = std::make_unique<AutoplaySession>(options);
        // Without this the autoplay player would press the start button and play by itself,
        // between the steps the tests check.
        m_session->challengePlayer().detach();
    }
    // Replaces the announcement with a match of the test's record (no transition).
    void startMatch(const ChallangePlayLayer::_tPlayLayerArg& arg) {
        // start() comes first because it creates the session and with it the runner that the
        // replaced scene runs on.
        start();
        // The scene is handed a pointer to the record, so the copy is kept in the fixture; the
        // argument itself may be a temporary, as in startMatch(Match(5, 0)).
        m_arg = arg;
        engine::SceneRunner::shared().replaceScene(
            GameScene::scene(GameScene::GAME_SCENE_MODE_CHALLANGE, &m_arg));
        ASSERT_TRUE(until([&] { return play() != nullptr; }, 1.0f));
    }
    engine::HeadlessRunner& runner() { return m_session->runner(); }
    bool until(const std::function<bool()>& pred, float seconds = 120.0f) {
        // The product is cut to whole frames. The result tells whether the condition came true, so
        // a false means that the time ran out.
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    AnnounceLocalLayer* announce() {
        AnnounceLocalScene* scene = AnnounceLocalScene::m_g_AnnounceSceneInstance;
        // Null once the announcement has given way to the match, or before it exists.
        return scene ? scene->getAnnounceLayer() : nullptr;
    }
    ChallangePlayLayer* play() { return dynamic_cast<ChallangePlayLayer*>(GameScene::RunningPlayLayer()); }
    ChallangeResultLayer* result() { return play() ? play()->getResultLayer() : nullptr; }
    // Tags are looked up in parent, which must not be null, and the position is converted from
    // parent's space to the world space that taps use. A missing tag gives a point far outside the
    // screen, so that a tap there hits nothing.
    engine::Vec2 worldOf(engine::Node* parent, int tag) {
        engine::Node* node = parent->getChildByTag(tag);
        return node ? parent->convertToWorldSpace(node->getPosition()) : engine::Vec2(-1000.0f, -1000.0f);
    }
    // Plays with the autoplay player (falling at missAt) until the result's buttons show.
    void playOut(int missAt) {
        // Just missAt matters here: the session and its mode already exist, and this player is
        // attached to them.
        AutoplayOptions options;
        options.missAt = missAt;
        // Kept as a member, so the player still exists after this helper returns.
        m_player = std::make_unique<ChallengeAutoPlayer>(options);
        m_player->attach();
        ASSERT_TRUE(until([&] { return m_player->isFinished(); }, 600.0f));
        // From here on the frames belong to the test again, and no automatic tap disturbs the
        // buttons it checks.
        m_player->detach();
    }
    // Counts from the start of the session, not since the last call, so the expected numbers grow
    // within a test.
    int effects(const char* file) { return runner().audio().countEffect(file); }

    std::unique_ptr<AutoplaySession> m_session;
    // Declared after the session, and so destroyed before it.
    std::unique_ptr<ChallengeAutoPlayer> m_player;
    ChallangePlayLayer::_tPlayLayerArg m_arg;
};

// Both sides get the same points, so a class shown says nothing about whose it is; the
// announcement test uses the drawn record for that. The points matter to the result: they decide
// how many stars a win adds and which classes it reaches.
ChallangePlayLayer::_tPlayLayerArg Match(int opponentScore, int type, int playerPoints = 100) {
    ChallangePlayLayer::_tPlayLayerArg arg;
    arg.m_opponentScore = opponentScore;
    arg.m_opponentType = type;
    arg.m_playerName = "もりのこ";
    arg.m_playerPoint = playerPoints;
    arg.m_opponentName = "Leo";
    arg.m_opponentPoint = playerPoints;
    return arg;
}

// --- The announcement ------------------------------------------------------------

TEST_F(ChallengeScreens, TheAnnouncementBuildsItsCardsAndBringsTheOpponentInAfterASecond) {
    start();
    AnnounceLocalLayer* layer = announce();
    ASSERT_NE(layer, nullptr);
    // State 4 is reached before the opponent's card moves, so the rows below describe the screen
    // at rest, with the emblem and the start button still hidden.
    ASSERT_TRUE(until([&] { return layer->getState() == 4; }, 1.0f));
    // The opponent's card (tag 3) waits at x = 480, a full 320 to the right of the 160 where it
    // ends up. The tag is also the expected z order.
    struct Row {
        int tag;
        const char* frame;
        float x, y, scale;
        bool visible;
    } rows[] = {
        {0, "bg_announce_0.png", 160.0f, 181.5f, 1.25f, true},
        {1, "bg_announce_1.png", 160.0f, 510.0f, 1.25f, true},
        {9, "announce_vs.png", 160.0f, 380.5f, 1.0f, false},
        {2, "announce_info1.png", 160.0f, 296.0f, 1.0f, true},
        {3, "announce_info2.png", 480.0f, 467.0f, 1.0f, true},
        {8, "btn_vs_start.png", 160.0f, 572.0f, 1.0f, false},
    };
    for (const Row& r : rows) {
        engine::Node* node = layer->getChildByTag(r.tag);
        ASSERT_NE(node, nullptr) << r.tag;
        EXPECT_TRUE(Shows(node, r.frame)) << r.tag;
        EXPECT_EQ(node->getPosition(), engine::Vec2(r.x, Top(r.y))) << r.tag;
        EXPECT_FLOAT_EQ(node->getScale(), r.scale) << r.tag;
        EXPECT_EQ(node->isVisible(), r.visible) << r.tag;
        EXPECT_EQ(node->getLocalZOrder(), r.tag) << r.tag;
    }
    // Names and classes inside the cards: the player's at x = 200, the opponent's at 105.
    const AnnounceLocalLayer::_tAnnounceLocalLayerArg& record = layer->getRecord();
    // The tags run in pairs, player first: cards 2 and 3, names 4 and 5, classes 6 and 7. For i =
    // 1 that gives card 3, name 5, class 7 and x = 200 - 95 = 105.
    for (int i = 0; i < 2; ++i) {
        engine::Node* card = layer->getChildByTag(2 + i);
        // Inside a card the heights are taken from its top edge, hence the h - 49 and h - 104
        // below.
        const float h = card->getContentSize().height, x = 200.0f - 95.0f * static_cast<float>(i);
        engine::Node* name = card->getChildByTag(4 + i);
        engine::Node* cls = card->getChildByTag(6 + i);
        ASSERT_NE(name, nullptr);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(Text(name), i == 0 ? record.m_playerName : record.m_opponentName);
        // Each card's class is that of its own points.
        const int points = i == 0 ? record.m_playerPoint : record.m_opponentPoint;
        // The expected name comes from the class table itself, so this checks that each card uses
        // its own points. The fixed name for 0 points further down ties the table to a known text.
        const ClassData* classes = ClassData::getInstance();
        EXPECT_EQ(Text(cls),
                  classes->GetClassInfo(static_cast<unsigned int>(classes->GetClass(points))).m_name)
            << i;
        EXPECT_EQ(name->getPosition(), engine::Vec2(x, h - 49.0f));
        EXPECT_EQ(cls->getPosition(), engine::Vec2(x, h - 104.0f));
    }
    // A fresh install's player has no points: the first class.
    EXPECT_EQ(record.m_playerPoint, 0);
    EXPECT_EQ(Text(layer->getChildByTag(2)->getChildByTag(6)), "ビギナー１０級");
    EXPECT_FALSE(record.m_opponentName.empty());
    // The opponent is drawn at most 9 points above the player, and never below 0; with a player at
    // 0 that leaves 0 to 9.
    EXPECT_GE(record.m_opponentPoint, 0);
    EXPECT_LE(record.m_opponentPoint, 9);

    // Touches before the start button has appeared do nothing.
    const engine::Vec2 startAt = worldOf(layer, AnnounceLocalLayer::TAG_START_BUTTON);
    // The button is already in place but hidden, so its position can be taken now and used again
    // for the real tap later. State 9 and both sounds would betray a start that came too early.
    runner().tap(startAt);
    EXPECT_NE(layer->getState(), 9);
    EXPECT_EQ(effects("Sound/hit.wav"), 0);
    EXPECT_EQ(effects("Sound/announce.wav"), 0);

    // A little over a second after the build the card slides in, then the start button shows.
    ASSERT_TRUE(until([&] { return layer->getState() == 8; }, 2.0f));
    // The clock began with this test's session, so the range is 60 to 72 frames from the start.
    EXPECT_NEAR(runner().elapsed(), 1.1, 0.1);
    EXPECT_EQ(effects("Sound/announce.wav"), 1);
    EXPECT_EQ(layer->getChildByTag(3)->getPosition(), engine::Vec2(160.0f, Top(467.0f)));
    EXPECT_TRUE(layer->getChildByTag(8)->isVisible());
    runner().runFrames(40);  // the emblem's spin, flash and return to white
    engine::Node* vs = layer->getChildByTag(9);
    EXPECT_TRUE(vs->isVisible());
    EXPECT_EQ(vs->getOpacity(), 255);
    EXPECT_FLOAT_EQ(vs->getScale(), 1.0f);
    EXPECT_EQ(vs->getColor(), engine::Color(255, 255, 255));

    // Start: the match with the record's names and points, through the tile transition; once only.
    runner().tap(startAt);
    // The state changes with the tap itself, before the scene has been exchanged; that is what
    // blocks a second start.
    EXPECT_EQ(layer->getState(), 9);
    EXPECT_EQ(effects("Sound/hit.wav"), 1);
    // During the change the running scene is the transition itself, so it must be examined before
    // its one second is over.
    auto* transition =
        dynamic_cast<engine::SceneTransition*>(engine::SceneRunner::shared().getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getKind(), engine::SceneTransition::Kind::Tiles);
    EXPECT_FLOAT_EQ(transition->getDuration(), 1.0f);
    const ChallangePlayLayer::_tPlayLayerArg& match = layer->getMatch();
    EXPECT_EQ(match.m_playerName, record.m_playerName);
    EXPECT_EQ(match.m_opponentName, record.m_opponentName);
    EXPECT_EQ(match.m_playerPoint, record.m_playerPoint);
    EXPECT_EQ(match.m_opponentPoint, record.m_opponentPoint);
    // The match layer already exists while the tiles are still turning, built from the record
    // checked above.
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(play()->getOpponentScore(), match.m_opponentScore);
    EXPECT_EQ(play()->getSeason(), match.m_opponentType);
    layer->replaceGameScene();  // a second change is ignored
    // The instance pointer clears when the announcement is gone. layer, record and match belong to
    // it, so their last use is before this wait.
    ASSERT_TRUE(until([&] { return AnnounceLocalScene::m_g_AnnounceSceneInstance == nullptr; }, 2.0f));
    EXPECT_NE(play(), nullptr);
}

TEST_F(ChallengeScreens, TheAnnouncementRefusesABadStartAndTheBackKeyOnlyShowsTheExitAd) {
    start();
    AnnounceLocalLayer::_tAnnounceLocalLayerArg record;
    engine::IntrusivePtr<AnnounceLocalScene> second = engine::create<AnnounceLocalScene>();
    ASSERT_NE(second, nullptr);
    // Mode and record are both valid here, so the refusal comes from the announcement that is
    // already running.
    EXPECT_FALSE(second->initWithMode(AnnounceLocalScene::ANNOUNCE_LOCAL_SCENE_MODE_MATCH, &record))
        << "one at a time";
    EXPECT_FALSE(second->initWithMode(AnnounceLocalScene::ANNOUNCE_LOCAL_SCENE_MODE_MATCH, nullptr));
    EXPECT_FALSE(second->initWithMode(static_cast<AnnounceLocalScene::AnnounceLocalSceneMode>(1), &record));
    // A refused start leaves no half-built layer behind.
    EXPECT_EQ(second->getAnnounceLayer(), nullptr);

    // The callback does nothing, so leaving the game through the ad would have no effect on the
    // test process. The dispatcher is shared beyond this test, which is why the interface is taken
    // out again at the end.
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] {}));
    ASSERT_TRUE(until([&] { return announce()->getState() == 8; }, 2.0f));
    // Compared by pointer after the key press: the back key must neither leave the announcement
    // nor start the match.
    engine::Scene* running = engine::SceneRunner::shared().getRunningScene();
    runner().pressKey(engine::KeyCode::Back);
    runner().runFrames(1);
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());
    EXPECT_EQ(engine::SceneRunner::shared().getRunningScene(), running);
    EXPECT_EQ(announce()->getState(), 8);
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
}

// --- The match -------------------------------------------------------------------

TEST_F(ChallengeScreens, EachSeasonHasItsBackgroundFooterAndCourse) {
    // Each row gives the pictures and the kinds of the first and the last of the 50 trees. Type 7
    // lies outside the seasons 0 to 3 and must look exactly like type 0, down to the course.
    struct Season {
        int type;
        const char* ground;
        float groundY;
        const char* sky;
        float skyY;
        const char* footer;
        int firstKind, lastKind;
    } seasons[] = {
        {0, "bg_game_spring_1.png", 453.0f, "bg_game_spring_0.png", 148.5f, "footer_spring.png", 9, 15},
        {1, "bg_game_summer_1.png", 407.0f, "bg_game_summer_0.png", 103.0f, "footer_summer.png", 4, 15},
        {2, "bg_game_evening_1.png", 506.5f, "bg_game_evening_0.png", 244.0f, "footer_evening.png", 6, 15},
        {3, "bg_game_winter_1.png", 461.0f, "bg_game_winter_0.png", 160.0f, "footer_winter.png", 9, 15},
        {7, "bg_game_spring_1.png", 453.0f, "bg_game_spring_0.png", 148.5f, "footer_spring.png", 9, 15},
    };
    for (const Season& s : seasons) {
        SCOPED_TRACE(s.type);
        startMatch(Match(5, s.type));
        ChallangePlayLayer* p = play();
        EXPECT_EQ(p->getSeason(), s.type > 3 ? 0 : s.type);
        const float W = PlayLayerUtil::WinSize().width;
        EXPECT_TRUE(Shows(p->getChildByTag(2), s.ground));
        EXPECT_TRUE(Shows(p->getChildByTag(3), s.ground));
        EXPECT_TRUE(Shows(p->getChildByTag(0), s.sky));
        // The two ground pictures stand side by side, centred half and one and a half window
        // widths from the left, so that the second begins where the first ends. The sky's second
        // picture is placed the same way.
        EXPECT_EQ(p->getChildByTag(2)->getPosition(), engine::Vec2(W / 2, Top(s.groundY)));
        EXPECT_EQ(p->getChildByTag(3)->getPosition(), engine::Vec2(1.5f * W, Top(s.groundY)));
        EXPECT_EQ(p->getChildByTag(1)->getPosition(), engine::Vec2(1.5f * W, Top(s.skyY)));
        EXPECT_FLOAT_EQ(p->getChildByTag(0)->getScale(), 1.25f);
        EXPECT_TRUE(Shows(p->getChildByTag(186), s.footer));
        EXPECT_EQ(p->getCourseEntry(0).kind, s.firstKind);
        EXPECT_EQ(p->getCourseEntry(49).kind, s.lastKind);
        // Ends this match before the next pass builds its own session.
        m_session.reset();
    }
}

TEST_F(ChallengeScreens, ThePlayFieldAndHeadUpDisplayStandWhereTheyBelong) {
    startMatch(Match(5, 0));
    ChallangePlayLayer* p = play();
    const float H = PlayLayerUtil::WinSize().height;
    // The head-up display hangs from the window's real height, not from the fixed 640 of Top(),
    // with its distances measured from 72 above the upper edge. In a window 640 high hud(112.5) is
    // 599.5.
    auto hud = [H](float d) { return H + 72.0f - d; };
    // Pairs that replace each other share a position and differ in visibility: the standing and
    // the falling player (170, 169), and the stick button released and pressed (187, 188).
    struct Row {
        int tag;
        const char* frame;
        float x, y;
        bool visible;
    } rows[] = {
        {170, "player.png", 10.0f, Top(452.0f), true},
        {169, "fall.png", 10.0f, Top(452.0f), false},
        {187, "btn_nobasu.png", 167.0f, Top(589.5f), true},
        {188, "btn_nobasu_on.png", 167.0f, Top(589.5f), false},
        {171, "game_header.png", 160.0f, hud(112.5f), true},
        {182, "game_vs.png", 160.0f, hud(180.0f), true},
        {4, "tree00.png", -2.0f, Top(467.0f), true},
        {167, "stick.png", 21.0f, Top(469.0f), false},
        {168, "stick.png", 21.0f, Top(469.0f), false},
        {191, "start.png", 160.0f, Top(342.0f), false},
        {175, "game_playerinfo2.png", 249.0f, hud(172.0f), false},
        {172, "game_playerinfo1.png", 109.0f, hud(172.0f), true},
        {173, "game_playerinfo1.png", 249.0f, hud(172.0f), true},
        {183, "game_player0.png", 63.0f, hud(189.0f), true},
        {184, "game_player0.png", 203.0f, hud(189.0f), true},
        {186, "footer_spring.png", 160.0f, Top(606.0f), true},
    };
    for (const Row& r : rows) {
        engine::Node* node = p->getChildByTag(r.tag);
        ASSERT_NE(node, nullptr) << r.tag;
        EXPECT_TRUE(Shows(node, r.frame)) << r.tag;
        EXPECT_NEAR(node->getPositionX(), r.x, 1e-3) << r.tag;
        EXPECT_NEAR(node->getPositionY(), r.y, 1e-3) << r.tag;
        EXPECT_EQ(node->isVisible(), r.visible) << r.tag;
        EXPECT_EQ(node->getLocalZOrder(), r.tag) << r.tag;
    }
    EXPECT_FLOAT_EQ(p->getChildByTag(191)->getScale(), 0.1f);
    EXPECT_EQ(p->getChildByTag(167)->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    for (int i = 0; i < 2; ++i) {
        // The same centres as the panels 172 and 173: 109 for the player and 249 for the opponent,
        // with the counters 11 to the left, at 98 and 238.
        const float X = 109.0f + 140.0f * static_cast<float>(i);
        engine::Node* counter = p->getChildByTag(176 + i);
        engine::Node* name = p->getChildByTag(179 + i);
        EXPECT_EQ(Text(counter), "0");
        EXPECT_FLOAT_EQ(counter->getScale(), 0.75f);
        EXPECT_EQ(counter->getPosition(), engine::Vec2(X - 11.0f, hud(190.0f)));
        EXPECT_EQ(Text(name), i == 0 ? "もりのこ" : "Leo");
        EXPECT_EQ(name->getPosition(), engine::Vec2(X, hud(162.0f)));
        EXPECT_FLOAT_EQ(dynamic_cast<engine::SystemText*>(name)->getFontSize(), 14.0f);
    }
    EXPECT_EQ(p->GetMode(), GameScene::GAME_SCENE_MODE_CHALLANGE);
    EXPECT_EQ(p->GetDataKind(), DataPlayerManager::DATA_KIND_CHALLENGE);
    EXPECT_EQ(p->GetRankingKind(), DataRankingManager::KIND_CHALLENGE);
    EXPECT_FALSE(p->IsPauseGame());
    // The first tree stands at its x; the start sign, then the wait for the stick button.
    EXPECT_EQ(p->getChildByTag(static_cast<int>(p->getCourseEntry(0).tag))->getPositionX(),
              p->getCourseEntry(0).x);
    // State 13 is the wait for the stick button; the tests below use it as the moment when a new
    // stick may be grown.
    ASSERT_TRUE(until([&] { return p->getState() == 13; }, 3.0f));
    EXPECT_EQ(p->getPlayCount(), 1);
    EXPECT_EQ(effects("Sound/start.wav"), 1);
    EXPECT_EQ(p->getChildByTag(191), nullptr) << "the start sign is removed";
}

TEST_F(ChallengeScreens, AStickIsGrownOnlyFromTheButtonAndOnlyAfterAllFingersLift) {
    startMatch(Match(5, 0));
    ChallangePlayLayer* p = play();
    ASSERT_TRUE(until([&] { return p->getState() == 13; }, 3.0f));
    const engine::Vec2 button = worldOf(p, ChallangePlayLayer::TAG_STICK_BUTTON);
    runner().touchBegan(engine::Vec2(300.0f, 400.0f), 1);  // outside the button: the lock is set
    runner().runFrames(1);
    // Finger 2 is on the button while finger 1 is still down outside it, and ten frames later no
    // stick has begun. It takes finger 3, which comes down after finger 1 has lifted.
    runner().touchBegan(button, 2);
    runner().runFrames(10);
    EXPECT_EQ(p->getState(), 13);
    runner().touchEnded(engine::Vec2(300.0f, 400.0f), 1);
    runner().runFrames(1);
    runner().touchBegan(button, 3);
    runner().runFrames(1);
    EXPECT_EQ(p->getState(), 15);
    EXPECT_EQ(effects("Sound/stick_loop.wav"), 1);
    EXPECT_TRUE(p->getChildByTag(188)->isVisible());
    EXPECT_FALSE(p->getChildByTag(187)->isVisible());
    // Held far too long: the stick stops at the picture's height.
    runner().runFrames(10 * kFramesPerSecond);
    // Ten seconds are far more than the growth needs. The limit is asked from the layer, so the
    // test does not depend on the height of the picture.
    EXPECT_FLOAT_EQ(p->getStickLength(), p->getLongestStick());
    runner().touchEnded(button, 3);
    runner().runFrames(1);
    // Letting go ends the growth: state 19 brings the kick, 23 the walk over the tilted stick, 29
    // and above the fall, and 31 the end with the result on top. Each sound is expected once on
    // the way.
    EXPECT_EQ(p->getState(), 19);
    EXPECT_EQ(effects("Sound/kick.wav"), 1);
    ASSERT_TRUE(until([&] { return p->getState() == 23; }, 2.0f));
    EXPECT_EQ(effects("Sound/walk.wav"), 1);
    EXPECT_EQ(effects("Sound/tilt2.wav"), 1);
    ASSERT_TRUE(until([&] { return p->getState() >= 29; }, 2.0f));
    EXPECT_EQ(effects("Sound/fall.wav"), 1) << "the longest stick overshoots";
    EXPECT_TRUE(p->getChildByTag(169)->isVisible());
    ASSERT_TRUE(until([&] { return result() != nullptr; }, 2.0f));
    EXPECT_EQ(effects("Sound/gameover.wav"), 1);
    EXPECT_EQ(p->getState(), 31);
    // The play layer stays in place under the result but no longer runs.
    EXPECT_TRUE(p->isPaused());
}

TEST_F(ChallengeScreens, TheOpponentKeepsPaceUntilPassedThenDropsOutOnce) {
    startMatch(Match(2, 1));
    ChallangePlayLayer* p = play();
    engine::Node* marker = p->getChildByTag(ChallangePlayLayer::TAG_MARKER_OPPONENT);
    // Taken before the match moves anything, as the drop is measured against it at the end.
    const float markerY = marker->getPositionY();
    AutoplayOptions options;
    options.missAt = 5;
    ChallengeAutoPlayer player(options);
    player.attach();
    // Per target index once the stick waits: the two counters, the overlay, the fall sounds.
    struct Step {
        int index;
        const char* player;
        const char* opponent;
        bool out;
        int falls;
    } steps[] = {{0, "0", "0", false, 0},
                 {1, "1", "1", false, 0},
                 {2, "2", "2", false, 0},
                 {3, "3", "2", true, 1},
                 {4, "4", "2", true, 1}};
    for (const Step& s : steps) {
        // Both conditions are needed: the index names the tree, and state 13 makes sure that the
        // crossing before it is finished and the counters are up to date.
        ASSERT_TRUE(until([&] { return p->getTargetIndex() == s.index && p->getState() == 13; }, 30.0f))
            << s.index;
        EXPECT_EQ(Text(p->getChildByTag(176)), s.player) << s.index;
        EXPECT_EQ(Text(p->getChildByTag(177)), s.opponent) << s.index;
        EXPECT_EQ(p->getChildByTag(175)->isVisible(), s.out) << s.index;
        EXPECT_EQ(effects("Sound/fall.wav"), s.falls) << s.index;
    }
    // Compared with 900 instead of the full 960, to leave room for the marker's other movement.
    EXPECT_LT(marker->getPositionY(), markerY - 900.0f) << "the marker dropped 960 units";
    ASSERT_TRUE(until([&] { return player.isFinished(); }, 60.0f));
    // One fall for the opponent when it was passed, and one for the player at tree 5.
    EXPECT_EQ(effects("Sound/fall.wav"), 2) << "the player's own fall";
    EXPECT_EQ(result()->getOutcome(), ChallangeResultLayer::OUTCOME_WIN);
}

TEST_F(ChallengeScreens, AFallAtTheOpponentsScoreDropsBothAndDraws) {
    startMatch(Match(3, 2));
    ChallangePlayLayer* p = play();
    engine::Node* marker = p->getChildByTag(ChallangePlayLayer::TAG_MARKER_OPPONENT);
    const float markerY = marker->getPositionY();
    // The player falls at tree 3 with the opponent's score also 3, so neither passes the other.
    playOut(3);
    EXPECT_LT(marker->getPositionY(), markerY - 900.0f);
    // The overlay belongs to an opponent who has been passed. In a draw it stays hidden, although
    // the marker drops just the same.
    EXPECT_FALSE(p->getChildByTag(175)->isVisible());
    EXPECT_EQ(Text(p->getChildByTag(177)), "3");
    EXPECT_EQ(result()->getOutcome(), ChallangeResultLayer::OUTCOME_DRAW);
}

TEST_F(ChallengeScreens, AnOpponentOfScoreZeroDropsAtTheFirstCrossing) {
    startMatch(Match(0, 3));
    ChallangePlayLayer* p = play();
    AutoplayOptions options;
    // A miss at 1 lets the player cross one tree, which is enough to pass an opponent with 0. The
    // checks are made while the next stick waits, so the one fall counted is the opponent's and
    // not the player's.
    options.missAt = 1;
    ChallengeAutoPlayer player(options);
    player.attach();
    ASSERT_TRUE(until([&] { return p->getTargetIndex() == 1 && p->getState() == 13; }, 30.0f));
    EXPECT_EQ(Text(p->getChildByTag(177)), "0");
    EXPECT_TRUE(p->getChildByTag(175)->isVisible());
    EXPECT_EQ(effects("Sound/fall.wav"), 1);
    player.detach();
}

// --- The result ------------------------------------------------------------------

TEST_F(ChallengeScreens, TheResultShowsBothSidesByOutcome) {
    // The panel numbers stand for the side's outcome: 1 for the winner, 2 for the loser and 3 for
    // both in a draw. So a win gives 1 and 2, and a loss 2 and 1.
    struct Case {
        const char* what;
        int opponent, missAt;
        int playerPanel, opponentPanel;
        bool next;
    } cases[] = {
        {"win", 2, 6, 1, 2, true},
        {"loss", 9, 4, 2, 1, false},
        {"draw", 4, 4, 3, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startMatch(Match(c.opponent, 0));
        AutoplayOptions options;
        options.missAt = c.missAt;
        ChallengeAutoPlayer player(options);
        player.attach();
        // Stops as soon as the result exists. playOut() would go on until the buttons are offered
        // and miss both the slide and the early tap.
        ASSERT_TRUE(until([&] { return result() != nullptr; }, 120.0f));
        player.detach();
        ChallangeResultLayer* r = result();
        EXPECT_EQ(r->getPosition(), engine::Vec2(0.0f, 640.0f)) << "placed one screen above";
        EXPECT_EQ(r->getLocalZOrder(), 192);
        // 20 frames are a third of a second: past the slide of 0.3 s (18 frames), yet short of the
        // half second (30 frames) after which touches count.
        runner().runFrames(20);
        EXPECT_EQ(r->getPosition(), engine::Vec2(0.0f, 0.0f)) << "slid down in 0.3 s";
        struct Row {
            int tag;
            std::string frame;
            float x, y, scale;
        } rows[] = {
            {1, "bg_result_challenge.png", 160.0f, 376.0f, 1.25f},
            {6, "bg_result_player" + std::to_string(c.playerPanel) + ".png", 160.0f, 323.0f, 1.25f},
            {7, "bg_result_player" + std::to_string(c.opponentPanel) + ".png", 160.0f, 433.0f, 1.25f},
            {28, "btn_title.png", 90.0f, 514.0f, 1.25f},
            {29, "btn_retry.png", 231.0f, 514.0f, 1.25f},
            {30, "btn_next.png", 160.0f, 517.0f, 1.0f},
        };
        for (const Row& row : rows) {
            engine::Node* node = r->getChildByTag(row.tag);
            ASSERT_NE(node, nullptr) << row.tag;
            EXPECT_TRUE(Shows(node, row.frame)) << row.tag << " " << row.frame;
            EXPECT_EQ(node->getPosition(), engine::Vec2(row.x, Top(row.y))) << row.tag;
            EXPECT_FLOAT_EQ(node->getScale(), row.scale) << row.tag;
        }
        EXPECT_EQ(Text(r->getChildByTag(23)), std::to_string(c.missAt));
        EXPECT_EQ(Text(r->getChildByTag(24)), std::to_string(c.opponent));
        EXPECT_EQ(r->getChildByTag(23)->getPosition(), engine::Vec2(202.0f, Top(312.0f)));
        EXPECT_EQ(r->getChildByTag(24)->getPosition(), engine::Vec2(202.0f, Top(422.0f)));
        EXPECT_EQ(Text(r->getChildByTag(20)), "もりのこ");
        EXPECT_EQ(Text(r->getChildByTag(21)), "Leo");
        EXPECT_EQ(r->getChildByTag(20)->getAnchorPoint(), engine::Vec2(0.0f, 0.5f));
        EXPECT_EQ(r->getChildByTag(21)->getPosition(), engine::Vec2(133.0f, Top(461.0f)));
        // A win that adds points offers just the next button, which leads to the star count; title
        // and retry come after it. With nothing to count, those two are offered at once.
        EXPECT_EQ(r->getChildByTag(30)->isVisible(), c.next);
        EXPECT_EQ(r->getChildByTag(28)->isVisible(), !c.next);
        EXPECT_EQ(r->getChildByTag(29)->isVisible(), !c.next);
        EXPECT_EQ(r->getChildByTag(0)->getOpacity(), 200);
        EXPECT_EQ(effects("Sound/clear.wav"), c.next ? 1 : 0);
        // Touches only once the result has waited half a second.
        EXPECT_EQ(r->getState(), 0);
        // Taps a button that is visible for this outcome, so that the tap is ignored because of
        // the wait and not because the button is hidden.
        runner().tap(r->convertToWorldSpace(r->getChildByTag(c.next ? 30 : 29)->getPosition()));
        EXPECT_EQ(r->getState(), 0);
        ASSERT_TRUE(until([&] { return r->getState() == 2; }, 1.0f));
        // A null figure changes nothing.
        r->UpdateResult(nullptr);
        // The table has no outcome of its own, so it is read from the row: next means a win, and
        // otherwise panel 2 on the player's side means a loss and panel 3 a draw.
        EXPECT_EQ(r->getOutcome(), c.next ? ChallangeResultLayer::OUTCOME_WIN
                                          : (c.playerPanel == 2 ? ChallangeResultLayer::OUTCOME_LOSS
                                                                : ChallangeResultLayer::OUTCOME_DRAW));
        m_session.reset();
    }
}

TEST_F(ChallengeScreens, TheStarCountFillsTheRowAnnouncesTheClassAndEmptiesTheRow) {
    // From 4 points a win by 3 adds 6: stars 5 ... 10, the banner at 10, and nothing left.
    startMatch(Match(1, 0, 4));
    // playOut() returns after the star count, so everything below describes its final state.
    playOut(4);  // falls at tree 4: a win by 3
    ChallangeResultLayer* r = result();
    ASSERT_NE(r, nullptr);
    // A win by 3 gives 2 * 3 = 6 points without a bonus, and 4 + 6 = 10 is exactly where the next
    // class begins.
    EXPECT_EQ(r->getGained(), 6);
    EXPECT_EQ(r->getShownPoints(), 10);
    EXPECT_EQ(r->getClassUps(), std::vector<std::string>{"ビギナー９級"});
    EXPECT_EQ(Text(r->getChildByTag(5)), "ビギナー９級");
    engine::Node* panel = r->getChildByTag(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // Two rows of five, filled from the left: star 7 has column 2 and row 1, so it stands at x =
    // 60 + 100 = 160 and y = 50 + 45 = 95 inside the panel.
    for (int i = 0; i < 10; ++i) {
        engine::Node* star = panel->getChildByTag(9 + i);
        ASSERT_NE(star, nullptr) << i;
        EXPECT_TRUE(Shows(star, "result_star1.png")) << i;
        EXPECT_TRUE(star->isVisible()) << "the row stays full when the count ends on a class" << i;
        EXPECT_EQ(star->getPosition(), engine::Vec2(60.0f + 50.0f * static_cast<float>(i % 5),
                                                    50.0f + 45.0f * static_cast<float>(i / 5)));
    }
    EXPECT_FALSE(r->getChildByTag(6)->isVisible()) << "the side panels give way to the stars";
    EXPECT_TRUE(Shows(r->getChildByTag(3), "result_star1.png"));
    EXPECT_EQ(r->getChildByTag(3)->getPosition(), engine::Vec2(100.0f, Top(310.0f)));
    EXPECT_EQ(Text(r->getChildByTag(4)), "0");
    // One sound for each point added; the four stars the player already had are silent.
    EXPECT_EQ(effects("Sound/star.wav"), 6);
    engine::Node* banner = r->getChildByTag(26);
    // The class banner has come and gone by now: hidden, and centred 160 to the left of the
    // screen's edge.
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(banner->getPosition(), engine::Vec2(-160.0f, Top(379.0f)));
}

}  // namespace
