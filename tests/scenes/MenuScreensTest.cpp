// The menu screens on their own: each run as the first scene of the headless
// backend with the game's assets and real save files, driven by touches.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"
#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "CommonInterface_Desktop.h"
#include "DB_Player.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "GameScene.h"
#include "HowtoScene.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Desktop.h"
#include "MessagepackUtil.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "ShareDispatcher.h"
#include "ShareInterface_Desktop.h"
#include "SoundLayer.h"
#include "TitleScene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileService.h"
#include "ScreenTest.h"

namespace {

namespace fs = std::filesystem;
using engine::Node;
using engine::SceneRunner;
using engine::Vec2;

// Fixture shared by the tests below. The managers and dispatchers are reached through
// getInstance(), so what one test writes to them is still there for the next. SetUp therefore
// reloads the records, and a test that installs its own interface with a callback or an ad takes
// it out again at its end.
class MenuScreensTest : public ScreenTest {
protected:
    // The base set-up has to come first. The reload follows it, so each test starts from freshly
    // loaded records and then changes the fields it cares about.
    void SetUp() override {
        ScreenTest::SetUp();
        ShareDispatcher::getInstance()->SetInterface(new ShareInterface_Desktop());
        Reload();
    }
    // Ends the running screens for the next case, keeping the screen set-up of a phone.
    static void Restart() {
        // Only the scene runner is reset, not the records: a field written by one case keeps its
        // value in the next. That is why the table tests write their inputs again after each
        // Restart(). The design size and the content scale are set after the reset, since tap
        // positions and panel positions are given in the 320 x 568 space.
        SceneRunner::shared().reset();
        SceneRunner::shared().view().setDesignResolutionSize(320.0f, 568.0f,
                                                             engine::View::ResolutionPolicy::ShowAll);
        SceneRunner::shared().setContentScaleFactor(2.0f);
    }

    // The player name is held apart from the two data managers, so their reload does not cover it
    // and it is emptied by hand. A test that needs a name sets one itself.
    static void Reload() {
        DataSystemManager::getInstance()->Reload();
        DataPlayerManager::getInstance()->Reload();
        DB_Player::getInstance()->SetPlayerName("");
    }

    // Gives the running layer as a T. The tests compare the result with null to learn which screen
    // is up, so check it before use, above all while a transition may be running.
    template <class T>
    T* Running() const {
        return SceneRunner::shared().runningLayer<T>();
    }

    // The mode select as the first scene, after its first six frames (the records as the test set them).
    ModeSelectScene* StartModeSelect() {
        // The scene may read its records as soon as it is created, so set the records before
        // calling this. Which state it has reached after the six frames depends on them, and the
        // callers check that with getState().
        SceneRunner::shared().runFirstScene(ModeSelectScene::scene());
        m_runner->runFrames(6);
        return Running<ModeSelectScene>();
    }

    // Turns seconds into frames at 60 a second. The cast cuts off any fraction, and the extra
    // frame makes up for it, so that an action of the same length has ended: 0.3 s gives 18 + 1 =
    // 19 frames, 0.1 s gives 6 + 1 = 7.
    void Seconds(float s) { m_runner->runFrames(static_cast<int>(s * 60.0f) + 1); }

    // Compares the frame the sprite has at this moment with the one stored under that name, so it
    // can follow an animation frame by frame. A null node or a node that is not a sprite gives
    // false, because the dynamic_cast then yields null.
    static bool Shows(const Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() == engine::SpriteFrameStore::shared().find(frame);
    }

};

// One button is offered for each full ten levels reached, the first one reading 1 instead of 0.
// Checkpoint 9 still gives just btn_lv1, and 30 gives 1, 10, 20 and 30. Six buttons fill a page,
// so 59 is the last checkpoint with a single page. From 60 on the panel gets arrows and opens on
// the higher page.
TEST_F(MenuScreensTest, TheStartLevelPanelOffersTheLevelsOfTheCheckpointsReached) {
    struct Case {
        int checkpoint;
        std::vector<std::string> firstPage;  // slots 0-5 as opened ("" empty)
        std::vector<std::string> otherPage;  // after an arrow (empty: no arrows)
    } cases[] = {
        {0, {"btn_lv1.png", "", "", "", "", ""}, {}},
        {9, {"btn_lv1.png", "", "", "", "", ""}, {}},
        {30, {"btn_lv1.png", "btn_lv10.png", "btn_lv20.png", "btn_lv30.png", "", ""}, {}},
        {59,
         {"btn_lv1.png", "btn_lv10.png", "btn_lv20.png", "btn_lv30.png", "btn_lv40.png", "btn_lv50.png"},
         {}},
        {60,
         {"btn_lv60.png", "", "", "", "", ""},
         {"btn_lv1.png", "btn_lv10.png", "btn_lv20.png", "btn_lv30.png", "btn_lv40.png", "btn_lv50.png"}},
        {90,
         {"btn_lv60.png", "btn_lv70.png", "btn_lv80.png", "btn_lv90.png", "", ""},
         {"btn_lv1.png", "btn_lv10.png", "btn_lv20.png", "btn_lv30.png", "btn_lv40.png", "btn_lv50.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        Restart();
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = c.checkpoint;
        // These two values let the mode select go straight to state 6, where its buttons answer.
        // With m_firstRun at 1 it would stop in state 8 with the hint, and with m_noticeVersion at
        // 0 in state 2 with the notice, as the first-run test further down shows.
        DataSystemManager::getInstance()->getData().m_firstRun = 0;
        DataSystemManager::getInstance()->getData().m_noticeVersion = 6;
        ModeSelectScene* select = StartModeSelect();
        ASSERT_NE(select, nullptr);
        ASSERT_EQ(select->getState(), 6);
        ModeLayer* panel = select->getModeLayer();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());
        Tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
        // Opening the panel takes time: it has to reach (0, 0) from its closed place one design
        // height away before its position and touch state are checked.
        Seconds(0.3f);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->isPanelTouchEnabled());
        EXPECT_FALSE(select->isTouchEnabled()) << "the screen below waits";
        EXPECT_EQ(panel->getPosition(), Vec2(0.0f, 0.0f));

        // Reads the page back as a list that can be compared with the table. A slot without a
        // button, or with a picture that is none of the ten level frames, comes out as an empty
        // string. Each call also checks that the buttons present stand at their slot's position,
        // so this is repeated after every page turn.
        auto page = [&] {
            std::vector<std::string> shown;
            for (int slot = 0; slot < 6; ++slot) {
                Node* button = panel->getChildByTag(ModeLayer::TAG_SLOT_FIRST + slot);
                std::string name;
                // The ten start levels are 1, 10, 20 and so on up to 90, numbered 0 to 9.
                for (int k = 0; k < 10; ++k)
                    if (button && Shows(button, ModeLayer::StartLevelFrame(k)))
                        name = ModeLayer::StartLevelFrame(k);
                shown.push_back(name);
                if (button) {
                    EXPECT_EQ(button->getPosition(), ModeLayer::SlotPosition(slot));
                }
            }
            return shown;
        };
        EXPECT_EQ(page(), c.firstPage);
        // Both arrows are there or neither is: a second page in the table is what calls for them.
        const bool arrows = !c.otherPage.empty();
        EXPECT_EQ(panel->getChildByTag(ModeLayer::TAG_RIGHT) != nullptr, arrows);
        EXPECT_EQ(panel->getChildByTag(ModeLayer::TAG_LEFT) != nullptr, arrows);
        if (arrows) {
            Tap(panel->getChildByTag(ModeLayer::TAG_LEFT));
            EXPECT_EQ(page(), c.otherPage);
            // This also puts the panel back on its first page, which the start button check below
            // relies on, since it looks for its slot in firstPage.
            Tap(panel->getChildByTag(ModeLayer::TAG_RIGHT));
            EXPECT_EQ(page(), c.firstPage) << "both arrows flip between the two pages";
        }

        // The last button of the page starts the Lv99 game from its level.
        int last = 0;
        // Each filled slot overwrites the one before, so the last filled one remains. Slot 0 is
        // filled in every case, so there is always a button to tap.
        for (int slot = 0; slot < 6; ++slot)
            if (!c.firstPage[static_cast<size_t>(slot)].empty()) last = slot;
        Tap(panel->getChildByTag(ModeLayer::TAG_SLOT_FIRST + last));
        // The start level is ten times the button's number over both pages. For checkpoint 30 the
        // last slot is 3 and the offset 0, giving 30; for 90 the last slot is again 3, but the
        // page offset is 6, giving 90. The btn_lv1 button therefore starts from 0, not 1.
        EXPECT_EQ(*ModeLayer::LastStart(), 10 * (last + panel->getPageOffset()));
        EXPECT_FALSE(panel->isPanelTouchEnabled());
        ASSERT_TRUE(m_runner->runUntil([] { return GameScene::m_g_GameSceneInstance != nullptr; }, 5));
        // Lets the change to the game finish before the next case resets the runner.
        m_runner->runUntil([] { return !SceneRunner::shared().isInTransition(); }, 120);
    }
}

TEST_F(MenuScreensTest, TheLevelPanelsBackButtonReturnsToTheModeSelect) {
    DataSystemManager::getInstance()->getData().m_firstRun = 0;
    DataSystemManager::getInstance()->getData().m_noticeVersion = 6;
    ModeSelectScene* select = StartModeSelect();
    ASSERT_NE(select, nullptr);
    Tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
    Seconds(0.3f);
    ModeLayer* panel = select->getModeLayer();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isPanelTouchEnabled());

    // The back key closes the panel as its back button does (no quit question), and
    // so does the button itself once the panel is open again.
    ExitAdDispatcher::getInstance()->SetInterface(
        new ExitAdInterface_Desktop([] { ADD_FAILURE() << "quit"; }));
    // The key goes first and the button second. Both must have the same effect, so the checks in
    // the loop are shared by the two rounds.
    for (const char* how : {"back key", "back button"}) {
        SCOPED_TRACE(how);
        // The sixth character tells the two names apart: 'k' in "back key", 'b' in "back button".
        if (how[5] == 'b') {
            Tap(panel->getChildByTag(ModeLayer::TAG_BACK));
        } else {
            m_runner->pressKey(engine::KeyCode::Back);
            m_runner->runFrames(1);
        }
        EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
        // Touches go off at once, while the panel is still moving away; it is hidden only when the
        // move is over, which is checked 0.3 s later.
        EXPECT_FALSE(panel->isPanelTouchEnabled());
        Seconds(0.3f);
        EXPECT_FALSE(panel->isVisible());
        // A closed panel is parked one full design height away, outside the screen.
        EXPECT_EQ(panel->getPosition(), Vec2(0.0f, SceneRunner::shared().getDesignSize().height));
        EXPECT_TRUE(select->isTouchEnabled());
        EXPECT_FALSE(select->getChildByTag(ModeSelectScene::TAG_PANEL_SHADE)->isVisible());
        // Going back here closes the panel and nothing more: the mode select neither starts to
        // leave nor has a scene change waiting.
        EXPECT_FALSE(select->isLeaving());
        EXPECT_FALSE(SceneRunner::shared().isSceneChangePending());
        // After the key round the panel is closed, so it has to be opened again for the button
        // round. The layer must be the same object as before, because the panel pointer is used
        // again.
        if (how[5] == 'k') {
            Tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
            Seconds(0.3f);
            ASSERT_EQ(select->getModeLayer(), panel);
            ASSERT_TRUE(panel->isPanelTouchEnabled());
        }
    }
    // The dispatcher outlives this test, and a callback left in it would report a failure in a
    // later one.
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
    // The hard button works again.
    Tap(select->getChildByTag(ModeSelectScene::TAG_HARD));
    // The hard button answering shows that the select screen has its touches back and that the
    // shade no longer holds them off.
    EXPECT_TRUE(select->isLeaving());
}

// The challenge button announces the match with the record the next-match path
// builds too: the player's points as stored, made safe (0 ... 580), and an
// opponent within 10 below to 9 above them.
TEST_F(MenuScreensTest, TheChallengeButtonAnnouncesTheMatchWithThePointsReadSafely) {
    // The stored points are limited to 0 ... 580 before they are announced: 99999 and the largest
    // int both become 580, and -40 becomes 0. The value 580 itself passes unchanged.
    const struct {
        const char* name;
        int stored, announced;
    } cases[] = {
        {"a player of a few points", 5, 5},
        {"the last class's minimum", 580, 580},
        {"more than any class needs", 99999, 580},
        {"the largest count a damaged file can hold", 2147483647, 580},
        {"negative points", -40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        DataSystemManager::getInstance()->getData().m_firstRun = 0;
        DataSystemManager::getInstance()->getData().m_noticeVersion = 6;
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint =
            c.stored;
        // The fixture emptied the name, so the name found in the record below can only come from
        // this line.
        DB_Player::getInstance()->SetPlayerName("もりのこ");
        ModeSelectScene* select = StartModeSelect();
        ASSERT_NE(select, nullptr);
        Tap(select->getChildByTag(ModeSelectScene::TAG_CHALLENGE));
        ASSERT_TRUE(m_runner->runUntil([] { return AnnounceLocalScene::m_g_AnnounceSceneInstance != nullptr; }, 120));
        AnnounceLocalLayer* announce = AnnounceLocalScene::m_g_AnnounceSceneInstance->getAnnounceLayer();
        ASSERT_NE(announce, nullptr);
        const AnnounceLocalLayer::_tAnnounceLocalLayerArg& record = announce->getRecord();
        EXPECT_EQ(record.m_playerName, "もりのこ");
        EXPECT_EQ(record.m_playerPoint, c.announced);
        // The opponent's points are checked as a range. A player at 5 may meet 0 to 14, since the
        // lower end stops at 0 instead of -5. The upper end has no such stop: at 580 the range is
        // 570 to 589, above the player's own limit.
        EXPECT_GE(record.m_opponentPoint, std::max(0, c.announced - 10));
        EXPECT_LE(record.m_opponentPoint, c.announced + 9);
        EXPECT_FALSE(record.m_opponentName.empty());
    }
    Restart();
}

TEST_F(MenuScreensTest, TheClassBadgeFollowsTheClassIndex) {
    // The values stand at the edges of the steps. Below 1, even at -1, the badge is 0. Up to class
    // 49 it changes every ten classes: 1 to 9 give 1, 10 to 19 give 2, 40 to 49 give 5. From 50
    // each class has its own, 50 giving 6 and 57 giving 13, until it stays at 14 from 58 on.
    const struct {
        int challengeClass, badge;
    } cases[] = {{-1, 0}, {0, 0},  {1, 1},  {9, 1},  {10, 2},  {19, 2},  {20, 3},
                 {39, 4}, {40, 5}, {49, 5}, {50, 6}, {57, 13}, {58, 14}, {80, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(ModeSelectScene::BadgeIndex(c.challengeClass), c.badge) << c.challengeClass;
}

TEST_F(MenuScreensTest, TheFirstRunHintAndTheClearedLv99AppearAsTheRecordsSay) {
    struct Case {
        const char* name;
        int firstRun, notice, best;
        // State 8 is the first-run hint, 2 the notice and 6 the plain menu. The first-run flag
        // decides before the notice does: the fresh install has not seen the notice either, but
        // gets the hint.
        int state;  // after the entry
        bool hint, cleared;
    } cases[] = {
        {"fresh install", 1, 0, 0, 8, true, false},
        {"first visit after the first game", 0, 0, 12, 2, false, false},
        {"notice seen, Lv99 at 99", 0, 6, 99, 6, false, false},
        {"Lv99 cleared", 0, 6, 100, 6, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        DataSystem& system = DataSystemManager::getInstance()->getData();
        system.m_firstRun = c.firstRun;
        system.m_noticeVersion = c.notice;
        // The first score entry holds the best result. Lv99 counts as cleared at 100, so the case
        // with 99 must show neither the mark nor the character.
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = c.best;
        ModeSelectScene* select = StartModeSelect();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(select->getState(), c.state);
        EXPECT_EQ(select->getChildByTag(ModeSelectScene::TAG_FIRST_RUN_HINT) != nullptr, c.hint);
        EXPECT_EQ(select->getChildByTag(ModeSelectScene::TAG_FIRST_RUN_SHADE) != nullptr, c.hint);
        EXPECT_EQ(select->getChildByTag(ModeSelectScene::TAG_NOTICE) != nullptr, c.state == 2);
        EXPECT_EQ(select->isLv99Cleared(), c.cleared);
        EXPECT_EQ(select->getChildByTag(ModeSelectScene::TAG_LV99_CLEAR) != nullptr, c.cleared);
        if (c.hint) {
            // Only the normal game starts, through the how-to page.
            Tap(select->getChildByTag(ModeSelectScene::TAG_HARD));
            Tap(select->getChildByTag(ModeSelectScene::TAG_LV99));
            Tap(select->getChildByTag(ModeSelectScene::TAG_BACK));
            // Checked after all three taps: neither the hard button nor the back button left the
            // screen, and the Lv99 button did not open its panel.
            EXPECT_FALSE(select->isLeaving());
            EXPECT_FALSE(select->getModeLayer()->isVisible());
            Tap(select->getChildByTag(ModeSelectScene::TAG_NORMAL));
            EXPECT_TRUE(select->isLeaving());
            ASSERT_TRUE(m_runner->runUntil([&] { return Running<HowtoScene>() != nullptr; }, 120));
            EXPECT_EQ(Running<HowtoScene>()->getKind(), HowtoScene::KIND_FIRST_GAME);
        }
        if (c.cleared) {
            // The character jumps now and then (after 0.7 to 3.7 s).
            Node* player = select->getChildByTag(ModeSelectScene::TAG_LV99_PLAYER);
            bool jumped = false;
            // The jump picture is up only briefly, so it is looked for after every single frame.
            // The limit is 300 frames, or 5 s, which leaves 1.3 s after the longest wait for the
            // jump to reach this picture.
            for (int f = 0; f < 60 * 5 && !jumped; ++f) {
                m_runner->runFrames(1);
                jumped = Shows(player, "lv_clear_jump_3.png");
            }
            EXPECT_TRUE(jumped);
        }
    }
}

// The order of the cases matters. The first-game case writes the System file, and each case begins
// by checking that no such file exists, so the title case has to run first. For the same reason
// the title case must not leave a file behind.
TEST_F(MenuScreensTest, TheHowtoPageWaitsATenthOfASecondAndLeavesByItsKind) {
    struct Case {
        HowtoScene::Kind kind;
        bool toGame;
    } cases[] = {{HowtoScene::KIND_TITLE, false}, {HowtoScene::KIND_FIRST_GAME, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Restart();
        DataSystemManager::getInstance()->getData().m_firstRun = 1;
        SceneRunner::shared().runFirstScene(HowtoScene::scene(c.kind));
        m_runner->runFrames(1);
        HowtoScene* howto = Running<HowtoScene>();
        ASSERT_NE(howto, nullptr);
        ASSERT_EQ(howto->getState(), 2);
        ASSERT_NE(howto->getChildByTag(HowtoScene::TAG_UPPER), nullptr);
        ASSERT_NE(howto->getChildByTag(HowtoScene::TAG_LOWER), nullptr);
        m_runner->tap(Vec2(160.0f, 200.0f));  // within the first 0.1 s
        EXPECT_EQ(howto->getState(), 2);
        EXPECT_FALSE(fs::exists(m_dir + "System")) << "leaving the app here keeps the first-run flag";
        // Seven frames, one more than the 0.1 s wait, so the same tap that was ignored before is
        // now taken.
        Seconds(0.1f);
        m_runner->tap(Vec2(160.0f, 200.0f));
        EXPECT_EQ(howto->getState(), 6);
        ASSERT_TRUE(m_runner->runUntil([] { return !SceneRunner::shared().isInTransition(); }, 120));
        EXPECT_EQ(GameScene::m_g_GameSceneInstance != nullptr, c.toGame);
        EXPECT_EQ(Running<TitleScene>() != nullptr, !c.toGame);
        if (c.toGame) {
            // Reads the file back into a fresh object instead of asking the manager, which proves
            // that the cleared flag reached the disk and not just memory.
            DataSystem saved;
            ASSERT_TRUE(MessagepackUtil<DataSystem>().Load((m_dir + "System").c_str(), saved));
            EXPECT_EQ(saved.m_firstRun, 0);
        }
    }
}

TEST_F(MenuScreensTest, TheSoundLevelConvertsInSinglePrecisionAndStaysWithinZeroToTen) {
    // Single precision matters for 0.7 and 0.9, which are stored slightly too small. Multiplied by
    // ten as a float, 0.7 rounds to exactly 7; as a double it would be 6.9999999 and be cut to 6.
    const struct {
        float volume;
        int level;
    } levels[] = {{0.0f, 0}, {0.1f, 1}, {0.3f, 3}, {0.6f, 6}, {0.7f, 7}, {0.9f, 9}, {1.0f, 10}};
    for (const auto& l : levels) EXPECT_EQ(SoundLayer::LevelOf(l.volume), l.level) << l.volume;

    // The first two cases press against the ends, where the level must stay at 0 and 10. The third
    // is an ordinary step from 7 to 8.
    struct Case {
        float volume;
        int tag;
        int level;  // after the press
    } cases[] = {
        {0.0f, SoundLayer::TAG_DOWN, 0}, {1.0f, SoundLayer::TAG_UP, 10}, {0.7f, SoundLayer::TAG_UP, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        Restart();
        DataSystemManager::getInstance()->getData().m_volume = c.volume;
        // The layer stands alone in an empty scene here, without the title screen that normally
        // enables its touches. The test does that itself below, and so can check both the waiting
        // and the enabled state.
        engine::IntrusivePtr<engine::Scene> scene = engine::Scene::create();
        engine::IntrusivePtr<SoundLayer> sound = engine::create<SoundLayer>();
        scene->addChild(sound);
        SceneRunner::shared().runFirstScene(scene);
        m_runner->runFrames(2);
        ASSERT_EQ(sound->getPanelState(), 2);
        EXPECT_EQ(sound->getLevel(), SoundLayer::LevelOf(c.volume));
        Tap(sound->getChildByTag(c.tag));
        EXPECT_EQ(sound->getLevel(), SoundLayer::LevelOf(c.volume))
            << "touches wait for the title's go-ahead";
        sound->setPanelTouchEnabled(true);
        // The count is taken just before the press, so the check below is on its rise by one and
        // does not depend on sounds played earlier.
        const size_t before = m_runner->audio().countEffect("Sound/next.wav");
        Tap(sound->getChildByTag(c.tag));
        EXPECT_EQ(sound->getLevel(), c.level);
        EXPECT_EQ(m_runner->audio().countEffect("Sound/next.wav"), before + 1) << "a sample even at the ends";
        EXPECT_FLOAT_EQ(m_runner->audio().effectsVolume(), static_cast<float>(c.level) / 10.0f);
        EXPECT_FALSE(fs::exists(m_dir + "System")) << "saved only by back";
    }
}

TEST_F(MenuScreensTest, TheTitleMenuFoldsOutAndInAndItsItemsWorkOnlyWhileOpen) {
    DataSystemManager::getInstance()->getData().m_firstRun = 0;
    SceneRunner::shared().runFirstScene(TitleScene::scene());
    m_runner->runFrames(3);
    TitleScene* title = Running<TitleScene>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getState(), 13);
    const int items[] = {TitleScene::TAG_SOUND, TitleScene::TAG_TUTORIAL, TitleScene::TAG_REVIEW,
                         TitleScene::TAG_SHARE};
    // The items exist from the start and are merely hidden, so getChildByTag() finds them even
    // while the menu is closed.
    for (int tag : items) EXPECT_FALSE(title->getChildByTag(tag)->isVisible());

    Tap(title->getChildByTag(TitleScene::TAG_MENU));
    EXPECT_TRUE(title->isMenuOpen());
    Seconds(0.3f);
    for (int i = 0; i < 4; ++i) {
        Node* item = title->getChildByTag(items[i]);
        EXPECT_TRUE(item->isVisible());
        // The items hang below each other in the order of the array, 50 apart: sound at 322,
        // tutorial at 272, review at 222, share at 172.
        EXPECT_EQ(item->getPosition(), Vec2(25.0f, 322.0f - 50.0f * static_cast<float>(i)));
        EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    }
    // The menu button is greyed while the menu is open.
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_MENU)->getColor(), engine::Color(150, 150, 150));

    // Review and share go to the store page and the share sheet (the clipboard here).
    Tap(title->getChildByTag(TitleScene::TAG_REVIEW));
    EXPECT_EQ(m_runner->browser().opened(),
              std::vector<std::string>{CommonGlobal::getInstance()->m_store_url});
    Tap(title->getChildByTag(TitleScene::TAG_SHARE));
    ASSERT_EQ(m_runner->clipboard().copied().size(), 1u);
    EXPECT_EQ(m_runner->clipboard().copied()[0], std::string(TitleScene::getMessage()));

    Tap(title->getChildByTag(TitleScene::TAG_MENU));
    EXPECT_FALSE(title->isMenuOpen());
    EXPECT_EQ(m_runner->audio().countEffect("Sound/menu_close.mp3"), 1);
    Seconds(0.3f);
    for (int tag : items) EXPECT_FALSE(title->getChildByTag(tag)->isVisible());
    const Vec2 menuAt = title->getChildByTag(TitleScene::TAG_MENU)->getPosition();
    // Folding in moves the items back behind the menu button, so their open places are empty
    // afterwards.
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_REVIEW)->getPosition(), menuAt);
    // A closed menu's items do nothing where they stood.
    m_runner->tap(Vec2(25.0f, 222.0f));
    // The tap went to (25, 222), where the review item stood with i = 2: 322 - 100. The count of 1
    // is the page opened earlier; a second one would mean that the hidden item still answered.
    EXPECT_EQ(m_runner->browser().opened().size(), 1u);
}

// Two fingers land on the same button in one event, so the second press arrives before any frame
// has run. The screen must already be marked as leaving by then, or the sound and the scene change
// would come twice.
TEST_F(MenuScreensTest, TwoGameStartPressesInOneTouchEventStartOneReplacement) {
    SceneRunner::shared().runFirstScene(TitleScene::scene());
    m_runner->runFrames(3);
    TitleScene* title = Running<TitleScene>();
    ASSERT_NE(title, nullptr);
    const Vec2 at = Centre(title->getChildByTag(TitleScene::TAG_GAMESTART));
    m_runner->touches(engine::Touch::Phase::Began, {{1, at}, {2, at}});
    m_runner->runFrames(1);
    EXPECT_TRUE(title->isLeaving());
    EXPECT_EQ(title->getState(), 16);
    EXPECT_EQ(m_runner->audio().countEffect("Sound/hit.wav"), 1);
    auto* transition = dynamic_cast<engine::SceneTransition*>(SceneRunner::shared().getRunningScene());
    m_runner->runFrames(1);
    transition = dynamic_cast<engine::SceneTransition*>(SceneRunner::shared().getRunningScene());
    // The cast succeeds only while the transition itself is the running scene. The slide lasts 0.1
    // s, about six frames, so it has to be looked at this early.
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getKind(), engine::SceneTransition::Kind::SlideFromRight);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.1f);
}

TEST_F(MenuScreensTest, TheShareTextNamesEveryModesBestAndRank) {
    DataPlayerManager* players = DataPlayerManager::getInstance();
    players->getData(DataPlayerManager::DATA_KIND_NORMAL).m_score[0] = 12;
    players->getData(DataPlayerManager::DATA_KIND_HARD).m_score[0] = 7;
    players->getData(DataPlayerManager::DATA_KIND_DANGER).m_score[0] = 3;
    players->getData(DataPlayerManager::DATA_KIND_LV99).m_score[0] = 41;
    const std::string store = CommonGlobal::getInstance()->m_store_url;
    // The test sets scores but no ranks, so every mode shows 99999 as its place in the world.
    const std::string expected =
        "ぼうわたり 【ノーマル：12成功 : 世界99999位】【危険：7成功 : 世界99999位】【極み：3成功 : "
        "世界99999位】【Lv99：Lv41クリア : 世界99999位】 : " +
        store;
    EXPECT_EQ(std::string(TitleScene::getMessage()), expected);
    EXPECT_EQ(std::string(TitleScene::getMessageTwitter()), expected + " #ぼうわたり");
}

TEST_F(MenuScreensTest, ArrivalsAtTheTitlePaceTheInterstitials) {
    auto* ad = new InterstitialInterface_Desktop();
    InterstitialDispatcher::getInstance()->SetInterface(ad);
    CommonGlobal* global = CommonGlobal::getInstance();
    global->m_interstitial_count = 1;
    TitleScene::ResetRun();
    struct Arrival {
        bool shown;   // an interstitial covers the arrival
        // Each arrival adds one, and the one that brings the counter to three shows the ad and
        // puts it back to 0. Starting from 1, the first arrival gives 2 and the second shows the
        // ad; from 0 it then takes three more arrivals.
        int counter;  // the pacing counter after it
    } arrivals[] = {{false, 2}, {true, 0}, {false, 1}, {false, 2}, {true, 0}};
    // An empty scene comes first so that every arrival at the title, including the first, goes
    // through a fade.
    SceneRunner::shared().runFirstScene(engine::Scene::create());
    for (size_t i = 0; i < std::size(arrivals); ++i) {
        SCOPED_TRACE(i);
        SceneRunner::shared().replaceScene(engine::SceneTransition::fade(0.5f, TitleScene::scene()));
        m_runner->runFrames(3);
        EXPECT_EQ(global->m_interstitial_count, arrivals[i].counter);
        EXPECT_EQ(ad->Promotion().IsShowing(), arrivals[i].shown);
        if (arrivals[i].shown) {
            // One second is longer than the 0.5 s fade, so the title has fully arrived and state 9
            // is really a wait for the ad, not a part of the fade.
            m_runner->runFrames(60);
            TitleScene* title = Running<TitleScene>();
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->getState(), 9) << "the title waits for the ad";
            ad->Promotion().Close();
        }
        // With or without an ad, the title must reach state 13 before the next arrival begins. The
        // running layer is tested for null first, since the title may not be the running scene
        // yet.
        ASSERT_TRUE(m_runner->runUntil(
            [&] { return Running<TitleScene>() && Running<TitleScene>()->getState() == 13; }, 120));
    }
    // The dispatcher outlives the test, so the ad is taken out again for the tests that follow.
    InterstitialDispatcher::getInstance()->SetInterface(nullptr);
}

}  // namespace
