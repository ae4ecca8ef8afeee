/*
 * Brings the game up and carries it through background, foreground and restart. onLaunched
 * installs the ad interfaces, measures the screen and fills ApplicationConfig, installs the
 * remaining interfaces, and only then runs a first scene: the logo, or the launch scene when
 * settings name a mode. The game's other code reaches the platform through dispatcher singletons,
 * so the choice between Android and desktop classes is made here at compile time. The audio
 * service may be null and is tested before each use. One flag, m_music_suspended, links the
 * background and foreground calls.
 */
#include "GameApplication.h"

#include <cstdlib>
#include <ctime>

#include "AndroidDispatcher.h"
#include "AnnounceLocalScene.h"
#include "ApplicationConfig.h"
#include "BannerAdDispatcher.h"
#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DesignResolution.h"
#include "ExitAdDispatcher.h"
#include "GDPRDispatcher.h"
#include "GameScene.h"
#include "InterstitialDispatcher.h"
#include "LaunchScene.h"
#include "MovieRewardDispatcher.h"
#include "ShareDispatcher.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

#if defined(__ANDROID__)
#include "BannerAdInterface_Android.h"
#include "CommonInterface_Android.h"
#include "ExitAdInterface_Android.h"
#include "GDPRInterface_Android.h"
#include "InterstitialInterface_Android.h"
#include "MovieRewardInterface_Android.h"
#include "ShareInterface_Android.h"
#else
#include "BannerAdInterface_Desktop.h"
#include "CommonInterface_Desktop.h"
#include "ExitAdInterface_Desktop.h"
#include "GDPRInterface_Desktop.h"
#include "InterstitialInterface_Desktop.h"
#include "MovieRewardInterface_Desktop.h"
#include "ShareInterface_Desktop.h"
#endif

#ifdef TREELINE_HAVE_DATA
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#endif
#ifdef TREELINE_HAVE_NET
#include "BestPlayRecord.h"
#include "DB_Player.h"
#include "Lv99Checkpoint.h"
#include "PlayProofSender.h"
#include "PlayVerifyClient.h"
#include "SeedTicketKeeper.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#endif
// The screens this build has (definitions set by the build from the screens' sources).
#ifdef TREELINE_HAVE_LOGO_SCENE
#include "LogoScene.h"
#endif
#ifdef TREELINE_HAVE_TITLE_SCENE
#include "TitleScene.h"
#endif
#ifdef TREELINE_HAVE_SCENES
#include "htmlIcon.h"
#include "htmlProduction.h"
#endif

namespace {

// Seconds per frame, 1 / 60.
constexpr double kFrameInterval = 0.016666668;
constexpr float kContentScale = 2.0f;

// The scene the game scene leaves for at the end of a game: the title, or the
// launch placeholder until the title screen exists.
engine::IntrusivePtr<engine::Scene> titleScene() {
#ifdef TREELINE_HAVE_TITLE_SCENE
    // onLaunched hands this function over by address, so the title scene is asked for when a game
    // is left and not at launch.
    return TitleScene::scene();
#else
    return LaunchScene::scene();
#endif
}

}  // namespace

// Default settings mean ads on, no start mode, no ranking address and an empty quit function.
GameApplication::GameApplication() : GameApplication(_tSettings()) {}

GameApplication::GameApplication(_tSettings settings) : m_settings(std::move(settings)) {}

GameApplication::~GameApplication() {
    if (engine::AudioService* audio = engine::services().audio) audio->end();
}

void GameApplication::chooseSurface(_tSurfaceAttributes& attrs) {
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
}

// The base answer is no cutout; a platform class overrides this together with getSafeAreaInsets.
// While it is false, configureScreen does not ask for insets and leaves the safe-area fields of
// ApplicationConfig as they are.
bool GameApplication::hasDisplayCutout() {
    return false;
}

bool GameApplication::getSafeAreaInsets(int insets[4]) {
    (void)insets;
    return false;
}

// Shared by onLaunched and Restart, so that both begin at the same scene.
engine::IntrusivePtr<engine::Scene> GameApplication::FirstScene() {
#ifdef TREELINE_HAVE_LOGO_SCENE
    return LogoScene::scene();
#else
    return LaunchScene::scene();
#endif
}

// Static, so it cannot see m_settings: a start mode given at launch is not applied again here.
// Interfaces and screen set-up stay as onLaunched left them.
void GameApplication::Restart() {
    engine::SceneRunner& runner = engine::SceneRunner::shared();
    // The overlay is held by the runner and not by the scene, so its panels have to be removed
    // separately from the scene replaced below.
    runner.overlay()->removeAllChildren();
    runner.inputRouter().cancelAllTouches();
    if (engine::AudioService* audio = engine::services().audio) {
        audio->stopMusic(false);
        audio->stopAllEffects();
    }
#ifdef TREELINE_HAVE_SCENES
    htmlIcon::getInstance()->setVisible(false);
    htmlProduction::getInstance()->setVisible(false);
#endif
#ifdef TREELINE_HAVE_TITLE_SCENE
    TitleScene::ResetRun();
#endif
    runner.replaceScene(FirstScene());
}

void GameApplication::registerAdServices() {
#if defined(__ANDROID__)
    BannerAdDispatcher::getInstance()->SetInterface(new BannerAdInterface_Android());
    InterstitialDispatcher::getInstance()->SetInterface(new InterstitialInterface_Android());
    MovieRewardDispatcher::getInstance()->SetInterface(new MovieRewardInterface_Android());
    GDPRDispatcher::getInstance()->SetInterface(new GDPRInterface_Android());
#else
    BannerAdDispatcher::getInstance()->SetInterface(new BannerAdInterface_Desktop());
    // With ads off these two dispatchers are given no interface at all, while the banner and GDPR
    // ones are still set.
    if (m_settings.ads) {
        InterstitialDispatcher::getInstance()->SetInterface(new InterstitialInterface_Desktop());
        MovieRewardDispatcher::getInstance()->SetInterface(new MovieRewardInterface_Desktop());
    }
    GDPRDispatcher::getInstance()->SetInterface(new GDPRInterface_Desktop());
#endif
}

// The order matters: the insets and the density feed DesignResolution::Choose, its result sets the
// view's design size, and the dpi scale is worked out from that size. Moving a step up would make
// it read values not yet filled in.
void GameApplication::configureScreen() {
    ApplicationConfig* config = ApplicationConfig::getInstance();

    // Safe area (display cutout).
    _tSafeArea& area = m_safe_area;
    if (hasDisplayCutout()) {
        // asked is kept apart from found so that a negative answer is remembered too and the
        // platform is not queried again.
        if (!area.asked) {
            area.asked = true;
            area.found = getSafeAreaInsets(area.insets);
        }
        if (area.found) {
            // The array runs bottom, left, right, top: {10, 0, 0, 44} gives a top inset of 44 and
            // a bottom one of 10.
            config->m_safe_top = static_cast<float>(area.insets[3]);
            config->m_safe_bottom = static_cast<float>(area.insets[0]);
            config->m_safe_left = static_cast<float>(area.insets[1]);
            config->m_safe_right = static_cast<float>(area.insets[2]);
            engine::logDebug("t = %d, b = %d, l = %d, r = %d", area.insets[3], area.insets[0], area.insets[1],
                        area.insets[2]);
        }
    }

    config->m_density = AndroidDispatcher::getInstance()->GetDensity();

    // The C library generators; gameplay draws from the engine's shared generator.
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    std::srand(seed);
    srandom(seed);
    for (int i = 0; i < 20; ++i) (void)std::rand();

    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
    sceneRunner.setFrameInterval(kFrameInterval);

    engine::View& view = sceneRunner.view();
    const engine::Size frame = view.getFrameSize();
    config->m_frame_width = frame.width;
    config->m_frame_height = frame.height;
    engine::logDebug("frameSize w = %f h = %f", frame.width, frame.height);

    const DesignResolution choice = DesignResolution::Choose(frame.width, frame.height, config->m_safe_top,
                                                             config->m_safe_bottom, config->m_density);
    config->m_is_tall = choice.m_is_tall;
    config->m_design_size = choice.m_size;
    config->m_offset_y = 0.0f;
    engine::logDebug("aspect = %f", choice.m_aspect);
    engine::logDebug("h_mergin = %f", choice.m_top_margin);
    view.setDesignResolutionSize(choice.m_size.width, choice.m_size.height,
                                 engine::View::ResolutionPolicy::ShowAll, choice.m_top_margin);
    engine::logDebug("designResolution w = %f h = %f", choice.m_size.width, choice.m_size.height);

    const engine::Size win = sceneRunner.getDesignSize();
    // Each axis is the frame size in density-independent units over the design size, and the
    // smaller one becomes the common scale. A 1080x2400 frame at density 3 with a 360x640 design
    // size gives x = 1, y = 1.25 and scale = 1. Density and design size must not be zero.
    const float x = config->m_frame_width / config->m_density / win.width;
    const float y = config->m_frame_height / config->m_density / win.height;
    const float scale = x < y ? x : y;
    engine::logDebug("ApplicationConfig w = %f h = %f", config->m_frame_width, config->m_frame_height);
    engine::logDebug("ApplicationConfig m_dpi_scale = %f m_dpi_scale_x = %f m_dpi_scale_y = %f ", scale, x, y);
    config->SetDpiScale(scale, x, y);
    engine::logDebug("glview scale_x = %f scale_y = %f", view.getScaleX(), view.getScaleY());

    sceneRunner.setContentScaleFactor(kContentScale);
}

// Runs after configureScreen and before the first scene, which may use any of these interfaces as
// soon as it starts. The data and net blocks drop out in builds without those parts.
void GameApplication::registerLateServices() {
#ifdef TREELINE_HAVE_DATA
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
#endif
#ifdef TREELINE_HAVE_NET
    TrindleNetInterfaceEngine* net = new TrindleNetInterfaceEngine();
    // A refused address is only logged: the interface is registered all the same and start-up goes
    // on.
    if (!m_settings.rankingUrl.empty() && !net->SetBaseUrl(m_settings.rankingUrl)) {
        engine::logWarning("ranking service address refused: %s", m_settings.rankingUrl.c_str());
    }
    TrindleNetDispatcher::getInstance()->SetInterface(net);
    // Until a name is registered the ranking has no account to send a new best to; a
    // name given at start-up is saved so that the first submission registers it.
    std::string savedName;
    DB_Player* player = DB_Player::getInstance();
    player->LoadPlayerName();
    // Only the returned bool counts; savedName is not read afterwards. LoadPlayerName has to come
    // first, or a stored name would not be seen and the one from the settings would replace it.
    // With "P1" saved and "P2" given, "P1" stays.
    if (!m_settings.playerName.empty() && !player->GetPlayerName(savedName)) {
        player->SetPlayerName(m_settings.playerName);
        player->SavePlayerName();
    }
    // Verified scores: seed tickets fetched ahead for the ranked modes once there is an
    // account, and the kept bests' proofs sent after their submissions; a launch starts
    // with none held and none waited for.
    PlayVerifyClient::ResetLaunch();
    PlayProofSender::getInstance()->Forget();
    SeedTicketKeeper::getInstance()->Enable(false);
    SeedTicketKeeper::getInstance()->Enable(true);
    BestPlayRecord::ServeProofs();
    // The Lv99 mode's too at the start level a game there plays again: the checkpoint reached.
    engine::SceneRunner::shared().scheduler().schedule(
        [](float dt) {
            // The stored checkpoint is read again on each run of this task, so one reached during
            // play is picked up without a restart.
            SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
            keeper->Keep(GameScene::GAME_SCENE_MODE_LV99, Lv99Checkpoint::Stored());
            keeper->Tick(dt);
        },
        "SeedTickets", 1.0f);
#endif
#if defined(__ANDROID__)
    CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Android());
    ShareDispatcher::getInstance()->SetInterface(new ShareInterface_Android());
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Android());
#else
    CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Desktop());
    ShareDispatcher::getInstance()->SetInterface(new ShareInterface_Desktop());
    // The desktop exit ad gets the settings' quit function, which is empty unless the creator of
    // this object supplied one.
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop(m_settings.quit));
#endif
}

// Scenes come last because they rely on the interfaces, the design size and the leave functions
// set up before them. It returns true on every path, so a refused ranking address does not stop
// the launch.
bool GameApplication::onLaunched() {
    registerAdServices();
    configureScreen();
    if (engine::AudioService* audio = engine::services().audio) audio->stopMusic(false);
    CommonGlobal::getInstance();
    registerLateServices();
    // The end of a challenge match leads to the next announcement when the player asked for it.
    GameScene::SetLeaveScenes(&titleScene, &AnnounceLocalScene::sceneForNextMatch);
    AnnounceLocalLayer::SetTitleScene(&titleScene);
    // 0 is a real mode (normal), so the test is >= 0 and -1 stands for the usual menus.
    if (m_settings.startMode >= 0) {
        // The shortcut into one mode: the save data and the volume as the logo scene
        // would have prepared them, then the game at once.
#ifdef TREELINE_HAVE_LOGO_SCENE
        LogoScene::UpgradeSaveData();
        LogoScene::ApplySavedVolume();
#endif
        // The mode is kept on the class and not passed to the scene, so it has to be set before
        // the scene is created and run.
        LaunchScene::SetGameMode(static_cast<GameScene::GameSceneMode>(m_settings.startMode), m_settings.startLevel);
        engine::SceneRunner::shared().runFirstScene(LaunchScene::scene());
    } else {
        engine::SceneRunner::shared().runFirstScene(FirstScene());
    }
    return true;
}

void GameApplication::onEnterBackground() {
    engine::SceneRunner::shared().stopFrames();
    // Cleared first, so that leaving while no music plays does not inherit a true from an earlier
    // visit to the background.
    m_music_suspended = false;
    if (engine::AudioService* audio = engine::services().audio) {
        if (audio->isMusicPlaying()) {
            audio->pauseMusic();
            m_music_suspended = true;
        }
        audio->pauseAllEffects();
    }
}

// Music resumes only if onEnterBackground paused it, so a silent screen stays silent. The flag is
// cleared even without an audio service, and effects are resumed regardless of it.
void GameApplication::onEnterForeground() {
    engine::SceneRunner::shared().startFrames();
    engine::AudioService* audio = engine::services().audio;
    if (m_music_suspended) {
        m_music_suspended = false;
        if (audio != nullptr) audio->resumeMusic();
    }
    if (audio != nullptr) audio->resumeAllEffects();
}
