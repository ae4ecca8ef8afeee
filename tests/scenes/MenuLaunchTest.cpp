// Whole launches of the game as a player meets it: the real start-up on the
// headless backend, save files in a real directory, our ranking service on
// loopback. Each launch on the same directory is the next launch of the game.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AutoPlayer.h"
#include "CommonGlobal.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "DevelopLayer.h"
#include "ExitAdInterface_Desktop.h"
#include "GameScene.h"
#include "HowtoScene.h"
#include "LegacySaveFixture.h"
#include "LogoScene.h"
#include "MenuLaunch.h"
#include "MenuPilot.h"
#include "MessagepackUtil.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "PlayLayer.h"
#include "RankingServiceProcess.h"
#include "ResultLayer.h"
#include "SoundLayer.h"
#include "RankingScene.h"
#include "RegisterScene.h"
#include "TitleScene.h"
#include "engine/base/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/text/SystemText.h"

namespace {

namespace fs = std::filesystem;

// mkdtemp fills in the six X in place and creates the directory, so each call gives a new, empty
// one. The slash at the end lets the tests append a record name directly. On failure the test is
// marked as failed but still gets a usable path string.
std::string FreshDir() {
    char pattern[] = "/tmp/treeline-menus-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    EXPECT_NE(dir, nullptr);
    return dir ? std::string(dir) + "/" : std::string("/tmp/treeline-menus/");
}

// Reads a record from the disk and not from a manager's memory, so a check on it proves that the
// game has really saved. A failed load marks the test as failed and still returns the record as it
// then is.
template <class T>
T Stored(const std::string& path) {
    T record;
    EXPECT_TRUE(MessagepackUtil<T>().Load(path.c_str(), record)) << path;
    return record;
}

// One service process is shared by the whole suite, so accounts registered by one test are still
// there for the next. The save directory belongs to a single test, or to a single case where a
// test loops over cases and renews it by hand.
class MenuLaunchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test waits on a service
        // that never started.
        ASSERT_TRUE(s_service->IsRunning()) << "the ranking service did not start";
        m_dir = FreshDir();
    }
    void TearDown() override {
        // The error_code overload does not throw, so a directory that is already gone does no
        // harm. Tests with several cases also call TearDown() themselves between the cases.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // An empty name on a fresh directory leads to the registration screen, where the default
    // registerAs is typed. On a directory that already holds an account the saved name is used, so
    // later launches pass no name.
    MenuLaunch::_tOptions Options(const std::string& name = "") const {
        MenuLaunch::_tOptions options;
        options.dataDir = m_dir;
        options.rankingUrl = s_service->BaseUrl();
        options.name = name;
        return options;
    }

    // The title takes taps when it is in state 13 with touches on. During a transition screen()
    // gives null, so this is false then too. Tests wait for it before they tap, as an earlier tap
    // would be lost.
    static bool TitleIdle(const MenuLaunch& launch) {
        TitleScene* title = launch.screen<TitleScene>();
        return title && title->getState() == 13 && title->isTouchEnabled();
    }

    static RankingServiceProcess* s_service;
    std::string m_dir;
};

RankingServiceProcess* MenuLaunchTest::s_service = nullptr;

// Seconds from the logo's choice of the next scene (state 6) to its fade (state 10).
struct LogoTiming {
    // Negative means not reached yet; the first frame that reaches the state sets the time and
    // later frames leave it alone.
    double chosen = -1.0;
    double left = -1.0;
};

// Watches the logo frame by frame and notes when it first reaches states 6 and 10. The comparisons
// use >= because a state may be passed between two looks. screen() is also null during a
// transition, so settled() is needed to tell a logo that has gone from one that is just fading.
bool FollowLogo(MenuLaunch& launch, LogoTiming& timing) {
    return launch.runUntil(
        [&] {
            LogoScene* logo = launch.screen<LogoScene>();
            if (logo && logo->getState() >= 6 && timing.chosen < 0.0) timing.chosen = launch.elapsed();
            if (logo && logo->getState() >= 10 && timing.left < 0.0) timing.left = launch.elapsed();
            return !logo && launch.settled();
        },
        60.0f);
}

TEST_F(MenuLaunchTest, AFreshInstallGoesThroughTheHowtoIntoTheNormalGameAndOnToTheTitle) {
    MenuLaunch launch(Options("もりのこ"));
    LogoTiming logo;
    ASSERT_TRUE(FollowLogo(launch, logo));
    // A fresh install leaves as soon as the network steps end: 0.4 s of "finished", no 0.5 s more.
    EXPECT_GT(logo.left - logo.chosen, 0.39);
    // The bounds leave room for whole frames of about 0.017 s around the 0.4 s. With the extra 0.5
    // s of a later launch the time would be about 0.9 s and fail here.
    EXPECT_LT(logo.left - logo.chosen, 0.5);
    ASSERT_NE(launch.screen<TitleScene>(), nullptr) << "the title follows the logo";

    MenuPilot pilot(0);
    AutoplayOptions play;
    play.missAt = 2;
    AutoPlayer player(play);
    pilot.attach();
    player.attach();
    bool firstRunHint = false;
    ASSERT_TRUE(launch.runUntil(
        [&] {
            // The mode select is long gone when the play is finished, so having seen state 8 in
            // some frame is remembered in the flag.
            if (ModeSelectScene* select = launch.screen<ModeSelectScene>())
                firstRunHint = firstRunHint || select->getState() == 8;
            return player.isFinished();
        },
        120.0f));
    EXPECT_TRUE(firstRunHint) << "the mode select offered only the normal game";
    EXPECT_EQ(pilot.screens(), (std::vector<std::string>{"title", "mode", "howto", "game"}));
    EXPECT_EQ(player.result().mode, 0);
    // Read from the file, since the next launch learns from there that the how-to is no longer
    // due.
    EXPECT_EQ(Stored<DataSystem>(m_dir + "System").m_firstRun, 0) << "cleared on the way into the game";
    pilot.detach();
    player.detach();

    // The result screen's title button leads to the title.
    PlayLayer* play0 = dynamic_cast<PlayLayer*>(GameScene::m_g_GameSceneInstance->getPlayLayer());
    ASSERT_NE(play0, nullptr);
    auto* result = play0->getChildByTag(PlayLayer::TAG_RESULT_LAYER);
    ASSERT_NE(result, nullptr);
    engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
    ASSERT_NE(group, nullptr);
    launch.tap(group->getChildByTag(ResultLayer::TAG_TITLE_BUTTON));
    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 10.0f));

    // The news notice comes on the first visit after the first game, and once only.
    TitleScene* title = launch.screen<TitleScene>();
    // State 2 is the mode select with the notice open, and closing the notice leads to state 6,
    // the ordinary selection. The notice version is saved at the close, before the screen is left.
    launch.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
    ASSERT_TRUE(launch.runUntil(
        [&] { return launch.screen<ModeSelectScene>() && launch.screen<ModeSelectScene>()->getState() == 2; },
        5.0f));
    ModeSelectScene* select = launch.screen<ModeSelectScene>();
    launch.tap(select->getChildByTag(ModeSelectScene::TAG_NOTICE_CLOSE));
    ASSERT_TRUE(launch.runUntil([&] { return select->getState() == 6; }, 2.0f));
    EXPECT_EQ(Stored<DataSystem>(m_dir + "System").m_noticeVersion, 6);
    launch.tap(select->getChildByTag(ModeSelectScene::TAG_BACK));
    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 5.0f));
    // The second visit must reach state 6 with nobody closing a notice. If the notice came again,
    // the screen would stay in state 2 and the wait would run out.
    launch.tap(launch.screen<TitleScene>()->getChildByTag(TitleScene::TAG_GAMESTART));
    ASSERT_TRUE(launch.runUntil(
        [&] { return launch.screen<ModeSelectScene>() && launch.screen<ModeSelectScene>()->getState() == 6; },
        5.0f));
}

TEST_F(MenuLaunchTest, TheNextLaunchGoesFromTheLogoToTheTitleAfterAtLeastHalfASecondMore) {
    {
        // The block ends the first launch before the second is made, because both use the same
        // singletons and the same directory. The pilot is declared after the launch and so goes
        // before it.
        MenuLaunch first(Options("きこり"));
        MenuPilot pilot(0);
        pilot.attach();
        ASSERT_TRUE(first.runUntil([&] { return pilot.inGame(); }, 60.0f));
    }
    MenuLaunch second(Options());
    LogoTiming logo;
    ASSERT_TRUE(FollowLogo(second, logo));
    EXPECT_GT(logo.left - logo.chosen, 0.9) << "0.5 s more, then 0.4 s of \"通信終了しました\"";
    ASSERT_TRUE(second.runUntil([&] { return TitleIdle(second); }, 5.0f));
    // The second launch was given no name, so this one can only have come from the save of the
    // first.
    EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_name, "きこり");

    // The ranking button sends the scores and refreshes the ranks under the dimmer,
    // then leaves for the ranking screen (the first rank of each kind is no news).
    TitleScene* title = second.screen<TitleScene>();
    second.tap(title->getChildByTag(TitleScene::TAG_RANKING));
    // The tap itself has run frames, so the refresh state is already there without a further wait.
    EXPECT_EQ(title->getState(), 15);
    EXPECT_TRUE(title->getChildByTag(TitleScene::TAG_DIMMER)->isVisible());
    EXPECT_NE(title->getChildByTag(TitleScene::TAG_PROGRESS), nullptr);
    // A tap on game start must have no effect while the refresh runs; if touches were still on,
    // the title would begin to leave at once.
    second.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
    EXPECT_FALSE(title->isLeaving()) << "no touches during the refresh";
    ASSERT_TRUE(second.runUntil([&] { return title->isLeaving(); }, 45.0f));
    // The title is checked at the moment it starts to leave. After the wait for the ranking screen
    // below, this pointer must not be used any more.
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_PROGRESS), nullptr);
    auto* status = title->getChildByTag<engine::SystemText>(TitleScene::TAG_STATUS);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getString(), "通信終了しました");
    ASSERT_TRUE(second.runUntil([&] { return second.screen<RankingScene>() != nullptr; }, 5.0f));
}

TEST_F(MenuLaunchTest, TheSoundLevelIsSavedByBackAndAppliedAtTheNextLaunchBeforeTheTitle) {
    struct Case {
        const char* name;
        bool pressBack;
        float saved;  // the volume the next launch applies
    } cases[] = {{"back saves the level", true, 0.7f},
                 {"leaving without back keeps the old level", false, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() has run only once, so the directory is renewed by hand for each case. Otherwise
        // the second case would start from the 0.7 that the first one saved and not from full
        // volume.
        TearDown();
        m_dir = FreshDir();
        {
            MenuLaunch launch(Options());
            ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 60.0f));
            TitleScene* title = launch.screen<TitleScene>();
            launch.tap(title->getChildByTag(TitleScene::TAG_MENU));
            // A condition that never holds just lets time pass, here 18 frames for the menu to
            // open before its sound button is tapped.
            launch.runUntil([] { return false; }, 0.3f);
            launch.tap(title->getChildByTag(TitleScene::TAG_SOUND));
            SoundLayer* sound = nullptr;
            ASSERT_TRUE(launch.runUntil(
                [&] {
                    // The panel is a child of the title before it can be used. Waiting for state 2
                    // with touches on makes sure that each of the three taps below counts.
                    sound = title->getChildByTag<SoundLayer>(TitleScene::TAG_SOUND_PANEL);
                    return sound && sound->isPanelTouchEnabled() && sound->getPanelState() == 2;
                },
                2.0f));
            EXPECT_EQ(sound->getLevel(), 10);
            // Each tap takes one level off and plays one sound: 10 becomes 7, and the volume is
            // the level divided by ten, 0.7.
            for (int i = 0; i < 3; ++i) launch.tap(sound->getChildByTag(SoundLayer::TAG_DOWN));
            EXPECT_EQ(sound->getLevel(), 7);
            EXPECT_FLOAT_EQ(launch.runner().audio().effectsVolume(), 0.7f) << "at once";
            EXPECT_FLOAT_EQ(launch.runner().audio().musicVolume(), 0.7f);
            EXPECT_EQ(launch.runner().audio().countEffect("Sound/next.wav"), 3);
            // Without back the launch simply ends at the close of the block. The 0.7 was applied
            // to the audio but not written, so the next launch must come up with 1.0.
            if (c.pressBack) {
                launch.tap(sound->getChildByTag(SoundLayer::TAG_BACK));
                ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 2.0f))
                    << "the panel slides out";
                EXPECT_EQ(title->getChildByTag(TitleScene::TAG_SOUND_PANEL), nullptr);
                const DataSystem saved = Stored<DataSystem>(m_dir + "System");
                EXPECT_EQ(saved.m_volume, 0.7f);
                EXPECT_EQ(saved.m_volume2, 0.7f) << "both volume elements";
            }
        }
        MenuLaunch next(Options());
        // Each launch has a new runner with its own audio. Starting from 1.0 shows that a 0.7 seen
        // later was taken from the save and not left over from the launch before.
        EXPECT_FLOAT_EQ(next.runner().audio().effectsVolume(), 1.0f) << "a new process starts loud";
        ASSERT_TRUE(next.runUntil([&] { return next.screen<TitleScene>() != nullptr; }, 60.0f));
        EXPECT_FLOAT_EQ(next.runner().audio().effectsVolume(), c.saved) << "applied before the title";
        EXPECT_FLOAT_EQ(next.runner().audio().musicVolume(), c.saved);
    }
}

TEST_F(MenuLaunchTest, ASaveOfTheEarlierReleaseIsConvertedAtTheFirstLaunchOnly) {
    const std::string uuid = "6c9e1b2a-4f3d-4e8a-9b7c-1d2e3f405162";
    for (int k = 0; k < 4; ++k) {
        // One record for each of the four kinds, with scores 25 down to 22 and ranks 40 up to 43,
        // so they can be told apart. The account and the volume are the same in all four.
        LegacySaveFixture::_tLegacyRecord r;
        r.scores = {25 - k};
        r.name = "ふるかぶ";
        r.password = "old-pw";
        r.uuid = uuid;
        r.pending = 1;
        r.rank = 40 + k;
        r.rankingTime = 1500000000;
        r.volume = 0.3f;
        ASSERT_TRUE(LegacySaveFixture::Write(m_dir + "PlayLayer_" + std::to_string(k), r));
    }
    std::vector<uint8_t> converted;
    {
        // This service does not know the earlier account: the player registers the name again.
        MenuLaunch::_tOptions options = Options();
        options.registerAs = "ふるかぶ";
        MenuLaunch launch(options);
        ASSERT_TRUE(launch.runUntil([&] { return launch.screen<TitleScene>() != nullptr; }, 60.0f));
        EXPECT_FLOAT_EQ(launch.runner().audio().effectsVolume(), 0.3f) << "the earlier volume";
        const DataKestrin account = Stored<DataKestrin>(m_dir + "Kestrin");
        EXPECT_EQ(account.m_name, "ふるかぶ");
        EXPECT_EQ(account.m_uuid, uuid);
        // Format 1 marks a converted record. The test wrote no System file, so the one read on the
        // next line was made by the launch itself.
        EXPECT_EQ(Stored<DataPlayer>(m_dir + "PlayLayer_0").m_format, 1);
        EXPECT_EQ(Stored<DataSystem>(m_dir + "System").m_firstRun, 0);
        std::ifstream in(m_dir + "PlayLayer_0", std::ios::binary);
        // The bytes are kept for comparison with the file after the next launch, where a second
        // conversion could show as a difference.
        converted.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The next launch takes the converted records as they are; the earlier player
    // meets the mode select without the first-run hint.
    MenuLaunch next(Options());
    MenuPilot pilot(1);
    pilot.attach();
    bool hint = false;
    ASSERT_TRUE(next.runUntil(
        [&] {
            // The hint is looked for in every frame in which the mode select is up, since that
            // screen is gone once the pilot is in the game.
            if (ModeSelectScene* s = next.screen<ModeSelectScene>())
                hint = hint || s->getChildByTag(ModeSelectScene::TAG_FIRST_RUN_HINT) != nullptr;
            return pilot.inGame();
        },
        60.0f));
    EXPECT_FALSE(hint);
    // Read while the second launch is in the game, so its whole way through logo, title and mode
    // select has had the chance to change the file.
    std::ifstream in(m_dir + "PlayLayer_0", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              converted);
}

TEST_F(MenuLaunchTest, TheLogoLoadsTheHouseAdPagesAndTheIdleTitleKeepsTheIconStripUp) {
    MenuLaunch launch(Options());
    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 60.0f));
    CommonGlobal* global = CommonGlobal::getInstance();
    // A reference to the live list of views in the order of their creation: the house-ad page is
    // first and the icon strip second. urls() grows by one with each load, so its size counts the
    // attempts.
    const auto& views = launch.runner().webViews().views();
    ASSERT_EQ(views.size(), 2u) << "the house-ad page and the icon strip";
    EXPECT_EQ(views[0]->urls(), std::vector<std::string>{global->m_production_url});
    EXPECT_EQ(views[1]->urls(), std::vector<std::string>{global->m_icon_url});
    engine::HeadlessWebView* icon = views[1];
    TitleScene* title = launch.screen<TitleScene>();
    engine::Node* placeholder = title->getChildByTag(TitleScene::TAG_ICON_PLACEHOLDER);

    // A failed page is loaded again about once a second; the placeholder stays meanwhile.
    icon->completeLoad(false);
    launch.runUntil([] { return false; }, 0.5f);
    EXPECT_EQ(icon->urls().size(), 2u) << "the first retry waits no longer than a frame";
    icon->completeLoad(false);
    // Half a second after the second failure there are still two loads. With the 0.6 s below it is
    // 1.1 s, past the one-second wait, and the third load has been made.
    launch.runUntil([] { return false; }, 0.5f);
    EXPECT_EQ(icon->urls().size(), 2u) << "then about a second";
    launch.runUntil([] { return false; }, 0.6f);
    EXPECT_EQ(icon->urls().size(), 3u);
    EXPECT_TRUE(placeholder->isVisible());
    EXPECT_FALSE(icon->isVisible());

    // A loaded page shows the strip in place of the placeholder; game start hides it.
    icon->completeLoad(true);
    // One frame lets the title notice the finished load and swap the placeholder for the strip.
    launch.frame();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(placeholder->isVisible());
    launch.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
    EXPECT_FALSE(icon->isVisible());
}

// What the logo does by the outcome of the sign-in: the score refresh runs only
// after a successful sign-in.
TEST_F(MenuLaunchTest, TheLogoRefreshesTheScoresOnlyAfterASuccessfulSignIn) {
    struct Case {
        const char* name;
        const char* player;  // the ranking name of the fresh install
        bool refresh;
    } cases[] = {{"no name: the registration branch", "", false},
                 {"a name: registered and signed in", "みどり", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        m_dir = FreshDir();
        std::vector<std::string> lines;
        // The sink writes into lines by reference, so it is taken off again before lines goes out
        // of scope. The launch lives in the inner block, so whatever it logs while being taken
        // down is still caught.
        engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
        {
            MenuLaunch::_tOptions options = Options(c.player);
            options.registerAs = "";  // the registration branch ends at its screen
            MenuLaunch launch(options);
            ASSERT_TRUE(launch.runUntil(
                [&] { return launch.screen<TitleScene>() != nullptr || launch.screen<RegisterScene>() != nullptr; },
                60.0f));
            // One of two screens ends the wait: registration for the player without a name, the
            // title for the one who could sign in.
            EXPECT_EQ(launch.screen<RegisterScene>() != nullptr, !c.refresh);
        }
        engine::setLogSink(nullptr);
        int signIns = 0, refreshes = 0;
        for (const std::string& line : lines) {
            if (line.find("WEB API : LOGIN : SUCCESS") != std::string::npos) ++signIns;
            // A ranking is refreshed either by sending a score or by asking for the rank alone.
            // Both kinds of line count, so the sum is four whichever way each ranking goes.
            if (line.find("WEB API : SUBMIT SCORE(") != std::string::npos ||
                line.find("WEB API : ONLY RANK(") != std::string::npos)
                ++refreshes;
        }
        EXPECT_EQ(signIns, c.refresh ? 1 : 0);
        EXPECT_EQ(refreshes, c.refresh ? 4 : 0) << "one answer for each of the four rankings";
    }
}

// A loopback port that accepts connections and never answers.
class SilentService {
public:
    // Port 0 lets the system choose a free port, and getsockname reads back which one it was. The
    // system completes connections to a listening socket without accept(), so a client connects,
    // sends its request and then waits. If a step fails the URL stays empty, which the test checks
    // first.
    SilentService() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        socklen_t len = sizeof addr;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::listen(m_fd, 16) == 0 && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            m_url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    }
    ~SilentService() {
        if (m_fd >= 0) ::close(m_fd);
    }
    const std::string& url() const { return m_url; }

private:
    int m_fd = -1;
    std::string m_url;
};

TEST_F(MenuLaunchTest, WithTheServiceDownTheLogoStillReachesTheTitleWithinTheTimeOuts) {
    // Declared outside the loop so that the port stays open for all the cases.
    SilentService silent;
    ASSERT_FALSE(silent.url().empty());
    struct Case {
        const char* name;
        std::string url;
        const char* player;
        double atLeast, atMost;  // seconds of game time until the title (without a name: the registration screen)
    } cases[] = {
        {"nothing listens", "", "", 0.4, 5.0},
        {"nothing listens, a name to register", "", "はやと", 0.4, 5.0},
        {"the service never answers", silent.url(), "", 0.4, 5.0},
        // Registration, then the sign-in: each waits its 20 s time-out at most.
        {"the service never answers, a name to register", silent.url(), "はやと", 20.0, 41.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        m_dir = FreshDir();
        MenuLaunch::_tOptions options = Options(c.player);
        options.rankingUrl = c.url;
        // The time-outs are counted in game time, so the frames need not be slowed down and a 20 s
        // wait passes much faster than that in reality.
        options.realTime = false;
        options.registerAs = "";  // a fresh install without a name stops at the registration screen
        MenuLaunch launch(options);
        ASSERT_TRUE(launch.runUntil(
            [&] { return launch.screen<TitleScene>() != nullptr || launch.screen<RegisterScene>() != nullptr; },
            60.0f));
        // The last case has two waits of at most 20 s, 40 s together, which leaves one second for
        // the logo's own steps. Its lower bound of 20 s shows that at least one time-out was
        // really waited for.
        EXPECT_GE(launch.elapsed(), c.atLeast);
        EXPECT_LE(launch.elapsed(), c.atMost);
        // A player without a name ends at the registration screen, so the check for an idle title
        // further down does not apply.
        if (c.player[0] == '\0') {
            ASSERT_NE(launch.screen<RegisterScene>(), nullptr);
            EXPECT_TRUE(launch.runUntil([&] { return launch.screen<RegisterScene>()->getState() == 2; }, 5.0f))
                << "and the registration screen works";
            continue;
        }
        ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 5.0f)) << "and the title works";
    }
}

// Each screen in the state named: the back key shows the exit question and changes
// nothing else; the back key again closes the question.
// Where no panel is open the back key asks whether to quit and changes nothing else; on the
// sound settings it closes the panel as the panel's back button does.
TEST_F(MenuLaunchTest, TheBackKeyAsksWhetherToQuitWhereNoPanelIsOpen) {
    // A checkpoint reached, so that the level panel has buttons.
    {
        // Saved while this launch's file service is in place, so the checkpoint lands in m_dir and
        // the next launch reads it. No frame is run, so the install still counts as a first run,
        // which the mode select's state 8 below relies on.
        MenuLaunch setup(Options("つばさ"));
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = 20;
        DataSystemManager::getInstance()->Save();
    }
    MenuLaunch launch(Options());
    // Takes the state as a number before the press and compares it while the question is open. The
    // second press closes the question, so the next screen starts clean. An ASSERT in here leaves
    // just this lambda, and the test goes on with the next screen.
    auto pressBack = [&](const char* where, const std::function<int()>& state) {
        SCOPED_TRACE(where);
        engine::Scene* running = engine::SceneRunner::shared().getRunningScene();
        const int before = state();
        ASSERT_FALSE(ExitAdInterface_Desktop::IsShowing());
        launch.back();
        EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());
        EXPECT_EQ(engine::SceneRunner::shared().getRunningScene(), running);
        EXPECT_FALSE(engine::SceneRunner::shared().isSceneChangePending());
        EXPECT_EQ(state(), before);
        launch.back();
        EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
        EXPECT_FALSE(launch.quitRequested());
    };

    ASSERT_TRUE(launch.runUntil([&] { return launch.screen<LogoScene>() != nullptr; }, 1.0f));
    // The logo's steps go on by themselves; the back key only must not make it leave.
    pressBack("logo", [] { return 0; });

    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 60.0f));
    TitleScene* title = launch.screen<TitleScene>();
    // Packs two facts into one number: state 13 gives 130 with the menu closed and 131 with it
    // open. A back key that closed the menu would therefore be noticed as well.
    pressBack("title", [&] { return title->getState() * 10 + title->isMenuOpen(); });
    launch.tap(title->getChildByTag(TitleScene::TAG_MENU));
    launch.runUntil([] { return false; }, 0.3f);
    pressBack("title, menu open", [&] { return title->getState() * 10 + title->isMenuOpen(); });
    launch.tap(title->getChildByTag(TitleScene::TAG_SOUND));
    launch.runUntil([] { return false; }, 0.5f);
    SoundLayer* sound = title->getChildByTag<SoundLayer>(TitleScene::TAG_SOUND_PANEL);
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->getPanelState(), 2);
    // With a panel open one press must close it without the question, so pressBack, which expects
    // the question, is not used here.
    launch.back();
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing()) << "the panel is on top";
    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 2.0f)) << "closed as by its back button";
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_SOUND_PANEL), nullptr);

    launch.tap(title->getChildByTag(TitleScene::TAG_MAKER));
    // Set by the wait below, which needs the panel both in state 2 and taking touches before the
    // back key is tried on it.
    DevelopLayer* maker = nullptr;
    ASSERT_TRUE(launch.runUntil(
        [&] {
            maker = title->getChildByTag<DevelopLayer>(TitleScene::TAG_MAKER_PANEL);
            return maker && maker->getPanelState() == 2 && maker->isPanelTouchEnabled();
        },
        2.0f));
    launch.back();
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing()) << "the maker panel is on top";
    ASSERT_TRUE(launch.runUntil([&] { return TitleIdle(launch); }, 2.0f)) << "closed as by its close button";

    launch.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
    ASSERT_TRUE(launch.runUntil(
        [&] { return launch.screen<ModeSelectScene>() && launch.screen<ModeSelectScene>()->getState() == 8; },
        5.0f));
    ModeSelectScene* select = launch.screen<ModeSelectScene>();
    pressBack("mode select, first run", [&] { return select->getState(); });
    launch.tap(select->getChildByTag(ModeSelectScene::TAG_NORMAL));
    ASSERT_TRUE(launch.runUntil(
        [&] { return launch.screen<HowtoScene>() && launch.screen<HowtoScene>()->getState() == 2; }, 5.0f));
    HowtoScene* howto = launch.screen<HowtoScene>();
    pressBack("how-to", [&] { return howto->getState(); });
    launch.runUntil([] { return false; }, 0.2f);
    launch.tap(howto->getChildByTag(HowtoScene::TAG_LOWER));
    // The game scene's instance alone is not enough, as a transition may still be running; the
    // back key is tried once the scene has settled.
    ASSERT_TRUE(launch.runUntil([&] { return launch.settled() && GameScene::m_g_GameSceneInstance; }, 5.0f));
    // The game moves on by itself during the presses, so the one thing compared is whether it has
    // begun to leave.
    pressBack("game", [&] { return GameScene::m_g_GameSceneInstance->isLeaving() ? 1 : 0; });
}

}  // namespace
