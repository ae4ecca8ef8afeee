// GameApplication on the headless backend: the start-up sequence on screens of
// every shape (with and without a display cutout), the services it registers,
// the first scene, and the background and foreground hooks.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AnnounceLocalScene.h"
#include "ApplicationConfig.h"
#include "ChallangePlayLayer.h"
#include "BannerAdDispatcher.h"
#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Player.h"
#include "DangerPlayLayer.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "GDPRDispatcher.h"
#include "GameApplication.h"
#include "GameScene.h"
#include "HardPlayLayer.h"
#include "InterstitialDispatcher.h"
#include "LaunchScene.h"
#include "LogoScene.h"
#include "Lv99PlayLayer.h"
#include "MovieRewardDispatcher.h"
#include "PlayLayer.h"
#include "ShareDispatcher.h"
#include "TrindleNetDispatcher.h"
#include "engine/base/Log.h"
#include "engine/headless/HeadlessRunner.h"

namespace fs = std::filesystem;

namespace {

// A phone with a display cutout: the platform queries answer what the test sets.
class PhoneApplication : public GameApplication {
public:
    // The insets come as a vector so that a test can pass either four values or none. Four values
    // make the query succeed, and any other count makes it fail.
    PhoneApplication(bool cutout, std::vector<int> insets, _tSettings settings = {})
        : GameApplication(std::move(settings)), m_cutout(cutout), m_insets(std::move(insets)) {}
    bool hasDisplayCutout() override { return m_cutout; }
    // The call is counted before the stored values are looked at, so a query that fails counts as
    // well. On failure the caller's array is left untouched.
    bool getSafeAreaInsets(int insets[4]) override {
        ++m_asked;
        if (m_insets.size() != 4) return false;
        for (int i = 0; i < 4; ++i) insets[i] = m_insets[i];
        return true;
    }
    int asked() const { return m_asked; }

private:
    bool m_cutout;
    std::vector<int> m_insets;   // bottom, left, right, top; empty: the query gives none
    int m_asked = 0;
};

// The dispatchers are shared by the whole process, so services registered by one launch would
// still be there in the next test. Clearing them lets a test prove that its own launch did the
// registering.
void clearDispatchers() {
    BannerAdDispatcher::getInstance()->SetInterface(nullptr);
    InterstitialDispatcher::getInstance()->SetInterface(nullptr);
    MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
    GDPRDispatcher::getInstance()->SetInterface(nullptr);
    FileDispatcher::getInstance()->SetInterface(nullptr);
    TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
    CommonDispatcher::getInstance()->SetInterface(nullptr);
    ShareDispatcher::getInstance()->SetInterface(nullptr);
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
}

class GameApplicationTest : public testing::Test {
protected:
    // The configuration is a shared instance too and is reset before each test, because insets and
    // sizes from an earlier launch would otherwise look like results of this one.
    void SetUp() override {
        ApplicationConfig::getInstance()->Init();
        clearDispatchers();
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // TearDown does that first.
        engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        engine::SceneRunner::shared().reset();
        clearDispatchers();
    }
    // The whole line must match, with no search for a part of it. A trailing space counts, as in
    // the expected line that ends with "m_dpi_scale_y = 3.380282 ".
    bool logged(const std::string& line) const {
        for (const std::string& l : m_log) {
            if (l == line) return true;
        }
        return false;
    }
    std::vector<std::string> m_log;
};

engine::HeadlessRunner::_tSettings frame(float w, float h) {
    engine::HeadlessRunner::_tSettings s;
    s.frameSize = engine::Size(w, h);
    return s;
}

// Each row launches a fresh application on its own frame and follows the result through the shared
// configuration, the scene runner's view and the log. The density is 1, so the insets are used as
// plain pixels.
TEST_F(GameApplicationTest, ScreenConfigurationOnEveryShape) {
    struct Case {
        const char* name;
        float width, height;
        bool cutout;
        std::vector<int> insets;   // bottom, left, right, top
        float designHeight;
        int tall;
        float topMargin;
        std::vector<std::string> lines;
    };
    // On 1080 x 1920 the two DPI scales differ: 1080 / 320 = 3.375 and 1920 / 568 = 3.380282. The
    // view uses the smaller one on both axes, so the picture is not stretched. In the last row
    // only the top and bottom insets reduce the height, 2400 - 100 - 40 = 2260; the side insets
    // are stored but leave the design width at 320. Its four insets all differ, so two swapped
    // sides would be noticed.
    const Case cases[] = {
        {"1080 x 1920 is not tall", 1080, 1920, false, {}, 568.0f, 0, 0.0f,
         {"frameSize w = 1080.000000 h = 1920.000000", "aspect = 1.777778", "h_mergin = 0.000000",
          "designResolution w = 320.000000 h = 568.000000", "ApplicationConfig w = 1080.000000 h = 1920.000000",
          "ApplicationConfig m_dpi_scale = 3.375000 m_dpi_scale_x = 3.375000 m_dpi_scale_y = 3.380282 ",
          "glview scale_x = 3.375000 scale_y = 3.375000"}},
        {"1080 x 2160 without a cutout", 1080, 2160, false, {}, 640.0f, 1, 0.0f,
         {"aspect = 2.000000", "designResolution w = 320.000000 h = 640.000000"}},
        {"1080 x 2280 with a top inset of 80", 1080, 2280, true, {0, 0, 0, 80}, 2200.0f / (1080.0f / 320.0f), 1,
         80.0f, {"t = 80, b = 0, l = 0, r = 0", "aspect = 2.037037", "h_mergin = 80.000000"}},
        {"a top inset of exactly 1", 1080, 2280, true, {0, 0, 0, 1}, 2279.0f / (1080.0f / 320.0f), 1, 0.0f,
         {"t = 1, b = 0, l = 0, r = 0", "h_mergin = 0.000000"}},
        {"a cutout without an inset answer", 1080, 2280, true, {}, 2280.0f / (1080.0f / 320.0f), 1, 0.0f, {}},
        {"insets on every side", 1080, 2400, true, {40, 10, 20, 100}, 2260.0f / (1080.0f / 320.0f), 1, 100.0f,
         {"t = 100, b = 40, l = 10, r = 20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier row could satisfy the check for the current
        // one.
        m_log.clear();
        ApplicationConfig::getInstance()->Init();
        // The runner is built before the application launches, because it supplies the frame size
        // that the launch measures.
        engine::HeadlessRunner runner(frame(c.width, c.height));
        PhoneApplication app(c.cutout, c.insets);
        ASSERT_TRUE(app.onLaunched());

        const ApplicationConfig* config = ApplicationConfig::getInstance();
        engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
        EXPECT_FLOAT_EQ(config->m_frame_width, c.width);
        EXPECT_FLOAT_EQ(config->m_frame_height, c.height);
        EXPECT_FLOAT_EQ(config->m_density, 1.0f);
        EXPECT_EQ(config->m_is_tall, c.tall);
        EXPECT_FLOAT_EQ(config->m_offset_y, 0.0f);
        EXPECT_FLOAT_EQ(config->m_design_size.width, 320.0f);
        EXPECT_FLOAT_EQ(config->m_design_size.height, c.designHeight);
        EXPECT_FLOAT_EQ(sceneRunner.getDesignSize().height, c.designHeight);
        EXPECT_FLOAT_EQ(sceneRunner.view().getTopMargin(), c.topMargin);
        // The fitted area's top edge: the margin below the frame's top, or centred without one.
        const engine::Rect viewport = sceneRunner.view().getViewportRect();
        const float centred = (c.height - viewport.size.height) * 0.5f;
        // With an inset of 80 the fitted area is 651.85 * 3.375 = 2200 pixels high and starts at
        // 80, which fills the frame down to 2280. With an inset of 1 the area is 2279 high and has
        // no margin, so it is centred and starts at 0.5. On 1080 x 1920 it is 568 * 3.375 = 1917
        // high and starts at 1.5.
        EXPECT_NEAR(viewport.origin.y, c.topMargin > 0.0f ? c.topMargin : centred, 0.01f);
        const float sx = c.width / 320.0f;
        // The vertical scale divides the whole frame height, insets included, by the design
        // height. For 2280 with an inset of 80 that is about 3.498, more than the horizontal
        // 3.375, so the minimum picks the horizontal one.
        const float sy = c.height / c.designHeight;
        EXPECT_FLOAT_EQ(config->m_dpi_scale_x, sx);
        EXPECT_FLOAT_EQ(config->m_dpi_scale_y, sy);
        EXPECT_FLOAT_EQ(config->m_dpi_scale, std::min(sx, sy));
        // The query fills its array as bottom, left, right, top, while the log prints top, bottom,
        // left, right. Without an answer the stored insets must stay zero.
        if (c.insets.size() == 4) {
            EXPECT_FLOAT_EQ(config->m_safe_bottom, static_cast<float>(c.insets[0]));
            EXPECT_FLOAT_EQ(config->m_safe_left, static_cast<float>(c.insets[1]));
            EXPECT_FLOAT_EQ(config->m_safe_right, static_cast<float>(c.insets[2]));
            EXPECT_FLOAT_EQ(config->m_safe_top, static_cast<float>(c.insets[3]));
        } else {
            EXPECT_FLOAT_EQ(config->m_safe_top, 0.0f);
            EXPECT_FLOAT_EQ(config->m_safe_bottom, 0.0f);
        }
        EXPECT_EQ(app.asked(), c.cutout ? 1 : 0) << "the inset query is made only with a cutout";
        EXPECT_FLOAT_EQ(sceneRunner.getContentScaleFactor(), 2.0f);
        // The interval is compared as a double to within a few units in the last place. The exact
        // quotient 1.0 / 60.0 differs by far more than that and would not match this literal.
        EXPECT_DOUBLE_EQ(sceneRunner.getFrameInterval(), 0.016666668);
        for (const std::string& line : c.lines) EXPECT_TRUE(logged(line)) << line;
        // The scene is dropped while this row's runner is still alive, before the next row builds
        // its own.
        engine::SceneRunner::shared().reset();
    }
}

// A drawing surface with no area yet (a window not shown), or insets that take
// the whole height, keep the ordinary design size: no infinite or empty design
// height, and the DPI scale stays a number.
TEST_F(GameApplicationTest, SurfaceWithoutAreaKeepsTheOrdinaryDesignSize) {
    struct Case {
        const char* name;
        float width, height;
        std::vector<int> insets;   // bottom, left, right, top; empty: no cutout
    };
    const Case cases[] = {
        {"no width", 0, 1920, {}},
        {"no height", 1080, 0, {}},
        {"insets taller than the surface", 1080, 2280, {400, 0, 0, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        ApplicationConfig::getInstance()->Init();
        engine::HeadlessRunner runner;
        engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
        // The size is set on the view after the runner is built, replacing the runner's default
        // frame before the launch reads it.
        sceneRunner.view().setFrameSize(c.width, c.height);
        // The cutout flag follows from the insets, so the inset query takes part only in the row
        // that lists some.
        PhoneApplication app(!c.insets.empty(), c.insets);
        ASSERT_TRUE(app.onLaunched());

        const ApplicationConfig* config = ApplicationConfig::getInstance();
        EXPECT_EQ(config->m_is_tall, 0);
        EXPECT_EQ(config->m_design_size, engine::Size(320, 568));
        EXPECT_EQ(sceneRunner.getDesignSize(), engine::Size(320, 568));
        EXPECT_FLOAT_EQ(sceneRunner.view().getTopMargin(), 0.0f);
        // A zero scale is allowed here: a width of 0 gives 0 / 320 = 0. What must not appear is an
        // infinity or a NaN, and isfinite rejects both.
        EXPECT_TRUE(std::isfinite(config->m_dpi_scale_x));
        EXPECT_TRUE(std::isfinite(config->m_dpi_scale_y));
        EXPECT_TRUE(std::isfinite(config->m_dpi_scale));
        EXPECT_TRUE(logged("designResolution w = 320.000000 h = 568.000000"));
        sceneRunner.reset();
    }
}

// The same application launches twice. The second launch must not ask the platform again, and the
// top inset from the first must still be in the configuration, which is not reset in between.
TEST_F(GameApplicationTest, InsetQueryIsMadeOnce) {
    engine::HeadlessRunner runner(frame(1080, 2280));
    PhoneApplication app(true, {0, 0, 0, 80});
    ASSERT_TRUE(app.onLaunched());
    engine::SceneRunner::shared().reset();
    ASSERT_TRUE(app.onLaunched());
    EXPECT_EQ(app.asked(), 1);
    EXPECT_FLOAT_EQ(ApplicationConfig::getInstance()->m_safe_top, 80.0f);
}

TEST_F(GameApplicationTest, GLContextAttributes) {
    GameApplication app;
    engine::AppLifecycle::_tSurfaceAttributes attrs;
    // The attributes start from values that differ from the expected ones, so the checks pass only
    // if the hook writes every one of them, including turning multisampling from 4 to 0.
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 0;
    attrs.depthBits = attrs.stencilBits = 0;
    attrs.multisamplingCount = 4;
    app.chooseSurface(attrs);
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

// One launch with default settings is followed by a call through each service dispatcher, with the
// effect observed at the far end. SetUp has cleared the dispatchers, so an effect there shows that
// the launch registered the service.
TEST_F(GameApplicationTest, StartUpRegistersTheDesktopServicesAndRunsTheFirstScene) {
    engine::HeadlessRunner runner;
    const std::string dir = runner.files().writablePath();   // created when first asked for
    int quits = 0;
    GameApplication::_tSettings settings;
    settings.quit = [&quits] { ++quits; };
    // Music is started before the launch so that there is something for the launch to stop.
    runner.audio().playMusic("Sound/title.mp3", true);
    GameApplication app(settings);
    ASSERT_TRUE(app.onLaunched());

    EXPECT_FALSE(runner.audio().isMusicPlaying()) << "start-up stops any music";
    EXPECT_FALSE(runner.audio().musicReleased()) << "without releasing it";
    EXPECT_NE(engine::SceneRunner::shared().getRunningScene(), nullptr);

    // Rewarded video and interstitial: house promotions that load in a frame.
    MovieRewardDispatcher::getInstance()->Load();
    // Both loads are requested before the single frame is run, so one frame has to be enough for
    // the two of them.
    InterstitialDispatcher::getInstance()->Load();
    runner.runFrames(1);
    EXPECT_TRUE(MovieRewardDispatcher::getInstance()->IsLoaded());
    EXPECT_TRUE(InterstitialDispatcher::getInstance()->IsLoaded());
    EXPECT_FALSE(GDPRDispatcher::getInstance()->isEEArea());

    // Share, open URL and the exit ad reach the desktop implementations (share and
    // open URL through the engine's clipboard and browser).
    ShareDispatcher::getInstance()->Share(nullptr, "message", nullptr);
    // The whole list is compared, so a second copy of the message would fail as well as a missing
    // one.
    EXPECT_EQ(runner.clipboard().copied(), std::vector<std::string>{"message"});
    CommonDispatcher::getInstance()->UrlOpen(CommonGlobal::getInstance()->m_maker_url.c_str());
    EXPECT_EQ(runner.browser().opened(), std::vector<std::string>{CommonGlobal::getInstance()->m_maker_url});
    ExitAdDispatcher::getInstance()->Display();
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());

    // The file store is registered: a save through the dispatcher is written.
    const std::string saved = dir + "probe";
    const char bytes[] = "abc";
    // The length is 3, which leaves out the terminating zero of the array. The path starts with
    // the writable directory that was fetched before the launch.
    EXPECT_TRUE(FileDispatcher::getInstance()->Save(bytes, 3, saved.c_str()));
    EXPECT_TRUE(fs::exists(saved));

    // Without a start mode the logo screen comes first.
    engine::Scene* first = engine::SceneRunner::shared().getRunningScene();
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->getChildren().empty());
    // The scene itself is only a container; its first child is the layer that tells which screen
    // is shown.
    EXPECT_NE(dynamic_cast<LogoScene*>(first->getChildren().front().get()), nullptr);

    // The quit callback was handed over in the settings, and neither the launch nor the calls
    // above may fire it.
    EXPECT_EQ(quits, 0);
}

// The mode number given at start-up must decide the class of the play layer, and the start level
// must reach the layer in mode 3, both as 0 and as 20.
TEST_F(GameApplicationTest, TheStartModeChoosesThePlayLayerOfTheFirstGame) {
    struct Case {
        int mode;
        bool hard, danger, lv99;
        int startLevel;
    } cases[] = {{0, false, false, false, 0},
                 {1, true, false, false, 0},
                 {2, false, true, false, 0},
                 {3, false, false, true, 0},
                 {3, false, false, true, 20}};
    for (const Case& c : cases) {
        engine::HeadlessRunner runner;
        GameApplication::_tSettings settings;
        settings.startMode = c.mode;
        settings.startLevel = c.startLevel;
        GameApplication app(settings);
        ASSERT_TRUE(app.onLaunched());
        // The game scene does not have to exist when onLaunched returns, so frames are run until
        // its static pointer is set. The limit of 120 turns a scene that never appears into a
        // failure instead of an endless loop.
        ASSERT_TRUE(runner.runUntil([] { return GameScene::m_g_GameSceneInstance != nullptr; }, 120)) << c.mode;
        BasePlayLayer* layer = GameScene::m_g_GameSceneInstance->getPlayLayer();
        ASSERT_NE(layer, nullptr) << c.mode;
        // The cast succeeds for modes 0, 1 and 2, because the hard and danger layers are kinds of
        // PlayLayer too. The Lv99 layer is not one and shares only BasePlayLayer with them. Mode 0
        // is therefore recognised by the hard and danger casts both failing.
        EXPECT_EQ(dynamic_cast<PlayLayer*>(layer) != nullptr, !c.lv99) << c.mode;
        EXPECT_EQ(dynamic_cast<HardPlayLayer*>(layer) != nullptr, c.hard) << c.mode;
        EXPECT_EQ(dynamic_cast<DangerPlayLayer*>(layer) != nullptr, c.danger) << c.mode;
        auto* lv99 = dynamic_cast<Lv99PlayLayer*>(layer);
        EXPECT_EQ(lv99 != nullptr, c.lv99) << c.mode;
        if (lv99) {
            EXPECT_EQ(lv99->getStartLevel(), c.startLevel);
        }
        // The game mode is static and would carry over into later launches, so it is put back to
        // normal.
        LaunchScene::SetGameMode(GameScene::GAME_SCENE_MODE_NORMAL);
    }
}

// With start mode -1 the logo screen is shown first. With mode 1 it is skipped, so the work on the
// saved data has to happen on the shortcut's path instead.
TEST_F(GameApplicationTest, TheOneModeShortcutAppliesTheSavedVolumeAndUpgradesTheSaveData) {
    struct Case {
        int startMode;
        bool logoFirst;
    } cases[] = {{-1, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMode);
        engine::HeadlessRunner runner;
        // The store is registered by the test itself, ahead of the launch, because the save file
        // has to be written before start-up reads it.
        FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
        // The data managers are shared between the rows, so they are reloaded once the new
        // runner's store is in place. The volume is changed only after that, since a later reload
        // would discard the unsaved value.
        DataSystemManager::getInstance()->Reload();
        DataSystemManager::getInstance()->getData().m_volume = 0.4f;
        ASSERT_TRUE(DataSystemManager::getInstance()->Save());
        DataPlayerManager::getInstance()->Reload();
        const std::string lv99 = runner.files().writablePath() + "PlayLayer_3";
        // The file must be absent now, or finding it after the launch would prove nothing.
        ASSERT_FALSE(std::filesystem::exists(lv99));
        GameApplication::_tSettings settings;
        settings.startMode = c.startMode;
        GameApplication app(settings);
        ASSERT_TRUE(app.onLaunched());
        engine::Scene* first = engine::SceneRunner::shared().getRunningScene();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(dynamic_cast<LogoScene*>(first->getChildren().front().get()) != nullptr, c.logoFirst);
        if (!c.logoFirst) {
            // Without the logo the shortcut does what the logo would have done first.
            EXPECT_FLOAT_EQ(runner.audio().effectsVolume(), 0.4f);
            EXPECT_FLOAT_EQ(runner.audio().musicVolume(), 0.4f);
            EXPECT_TRUE(std::filesystem::exists(lv99)) << "the first Lv99 key is made";
            ASSERT_TRUE(runner.runUntil([] { return GameScene::m_g_GameSceneInstance != nullptr; }, 120));
            EXPECT_NE(dynamic_cast<HardPlayLayer*>(GameScene::m_g_GameSceneInstance->getPlayLayer()), nullptr);
        }
        engine::SceneRunner::shared().reset();
        LaunchScene::SetGameMode(GameScene::GAME_SCENE_MODE_NORMAL);
    }
}

TEST_F(GameApplicationTest, TheChallengeStartModeOpensTheAnnouncementAndItsStartTheMatch) {
    engine::HeadlessRunner::_tSettings runnerSettings;
    // This test runs with the real asset directory as its resource root, as the announcement
    // screen has to play through to its start button.
    runnerSettings.resourceRoot = TREELINE_ASSET_DIR;
    engine::HeadlessRunner runner(runnerSettings);
    GameApplication::_tSettings settings;
    settings.startMode = GameScene::GAME_SCENE_MODE_CHALLANGE;
    GameApplication app(settings);
    ASSERT_TRUE(app.onLaunched());
    // The wait ends when the announcement layer reaches state 8, the point from which this test
    // taps the start button. The scene and the layer are checked for null first because the
    // condition is also evaluated before they exist.
    ASSERT_TRUE(runner.runUntil(
        [] {
            AnnounceLocalScene* scene = AnnounceLocalScene::m_g_AnnounceSceneInstance;
            return scene && scene->getAnnounceLayer() && scene->getAnnounceLayer()->getState() == 8;
        },
        240));
    // The announcement must hold the match back: no game scene may exist until the button is
    // tapped.
    EXPECT_EQ(GameScene::m_g_GameSceneInstance, nullptr);
    AnnounceLocalLayer* layer = AnnounceLocalScene::m_g_AnnounceSceneInstance->getAnnounceLayer();
    engine::Node* start = layer->getChildByTag(AnnounceLocalLayer::TAG_START_BUTTON);
    ASSERT_NE(start, nullptr);
    // The button's position is relative to the layer, while the tap is given a world position, so
    // the layer converts it first.
    runner.tap(layer->convertToWorldSpace(start->getPosition()));
    // No frames are run here after the tap, so the game scene must already exist when tap returns.
    ASSERT_NE(GameScene::m_g_GameSceneInstance, nullptr);
    EXPECT_NE(dynamic_cast<ChallangePlayLayer*>(GameScene::m_g_GameSceneInstance->getPlayLayer()), nullptr);
    LaunchScene::SetGameMode(GameScene::GAME_SCENE_MODE_NORMAL);
}

TEST_F(GameApplicationTest, ANameGivenAtStartUpIsSavedOnlyWhenNoneIsSaved) {
    struct Case {
        const char* name;
        std::string saved;      // the name the save files hold before start-up
        std::string given;      // settings.playerName
        std::string expected;   // the player's name after start-up, in memory and read back from the file
    };
    const std::vector<Case> cases = {
        {"fresh install takes the given name", "", "もりのこ", "もりのこ"},
        {"a saved name is kept", "きこり", "もりのこ", "きこり"},
        {"no name given leaves none", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HeadlessRunner runner;
        // The store comes first, because the name saved two lines below goes through it. An empty
        // saved name stands for a fresh install.
        FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
        DB_Player::getInstance()->SetPlayerName(c.saved);
        DB_Player::getInstance()->SavePlayerName();
        GameApplication::_tSettings settings;
        settings.playerName = c.given;
        GameApplication app(settings);
        ASSERT_TRUE(app.onLaunched());

        std::string name;
        // The getter's return value tells whether there is a name, so it must be false in the row
        // where nothing was saved or given.
        EXPECT_EQ(DB_Player::getInstance()->GetPlayerName(name), !c.expected.empty());
        EXPECT_EQ(name, c.expected);
        // The reload replaces what is in memory with what the file holds. Without it this check
        // could pass on a name that was set but never saved.
        DataKestrinManager::getInstance()->Reload();
        EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_name, c.expected) << "saved to the file";
        engine::SceneRunner::shared().reset();
        clearDispatchers();
    }
}

// With ads off the dispatchers have no service behind them and must still answer: nothing loaded,
// no reward, and already closed. A caller that waits for an ad to close can then go on.
TEST_F(GameApplicationTest, NoAdsLeavesTheAdServicesUnregistered) {
    engine::HeadlessRunner runner;
    GameApplication::_tSettings settings;
    settings.ads = false;
    GameApplication app(settings);
    ASSERT_TRUE(app.onLaunched());
    MovieRewardDispatcher::getInstance()->Load();
    InterstitialDispatcher::getInstance()->Load();
    // Two frames are run, one more than the registered services need in the start-up test, so a
    // late load would be seen.
    runner.runFrames(2);
    EXPECT_FALSE(MovieRewardDispatcher::getInstance()->IsLoaded());
    EXPECT_TRUE(MovieRewardDispatcher::getInstance()->IsClose());
    EXPECT_FALSE(MovieRewardDispatcher::getInstance()->IsReward());
    EXPECT_FALSE(InterstitialDispatcher::getInstance()->IsLoaded());
    EXPECT_TRUE(InterstitialDispatcher::getInstance()->IsClose());
    MovieRewardDispatcher::getInstance()->Display();
    // A display call without a service must not add a node to the overlay.
    EXPECT_EQ(engine::SceneRunner::shared().overlay()->getChildrenCount(), 0u);
}

// The same round trip is made with and without music, to show that the return to the foreground
// restores the earlier state and does not simply start music.
TEST_F(GameApplicationTest, BackgroundAndForegroundWithAndWithoutMusic) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "with music" : "without music");
        engine::HeadlessRunner runner;
        GameApplication app;
        ASSERT_TRUE(app.onLaunched());
        engine::HeadlessAudioService& audio = runner.audio();
        if (music) audio.playMusic("Sound/bgm.mp3", true);
        runner.runFrames(5);
        // The frame total is noted before going to the background, so that the ten frames
        // requested there can be shown to have no effect.
        const uint64_t framesBefore = engine::SceneRunner::shared().getTotalFrames();

        app.onEnterBackground();
        EXPECT_FALSE(engine::SceneRunner::shared().isRunningFrames());
        // The flag records that the background hook itself silenced playing music. It is what
        // separates music to bring back from music that was not playing, and it is cleared on
        // return.
        EXPECT_EQ(app.isMusicSuspended(), music);
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_TRUE(audio.effectsPaused());
        runner.runFrames(10);
        EXPECT_EQ(engine::SceneRunner::shared().getTotalFrames(), framesBefore) << "no frame runs in the background";

        app.onEnterForeground();
        EXPECT_TRUE(engine::SceneRunner::shared().isRunningFrames());
        EXPECT_FALSE(app.isMusicSuspended());
        EXPECT_EQ(audio.isMusicPlaying(), music) << "music comes back only if it was playing";
        EXPECT_FALSE(audio.effectsPaused());
        runner.runFrames(1);
        // Exactly one more frame must be counted, so the ten refused frames are not caught up
        // later.
        EXPECT_EQ(engine::SceneRunner::shared().getTotalFrames(), framesBefore + 1);
        engine::SceneRunner::shared().reset();
    }
}

TEST_F(GameApplicationTest, PausedMusicStaysSilentAfterTheBackground) {
    engine::HeadlessRunner runner;
    GameApplication app;
    ASSERT_TRUE(app.onLaunched());
    runner.audio().playMusic("Sound/bgm.mp3", true);
    // The music is paused before the background hook runs, so it is not playing at that moment.
    // The foreground hook must leave that pause in place.
    runner.audio().pauseMusic();
    app.onEnterBackground();
    app.onEnterForeground();
    EXPECT_FALSE(runner.audio().isMusicPlaying());
    EXPECT_TRUE(runner.audio().musicPaused());
}

// The inner block makes the application's destructor run while the runner, and with it the audio
// service being checked, still exists.
TEST_F(GameApplicationTest, DestructionEndsTheAudioService) {
    engine::HeadlessRunner runner;
    {
        GameApplication app;
        EXPECT_FALSE(runner.audio().ended());
    }
    EXPECT_TRUE(runner.audio().ended());
}

}  // namespace
