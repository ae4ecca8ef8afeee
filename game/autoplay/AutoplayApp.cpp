#include "AutoplayApp.h"

#include <cstdio>

#include "AutoPlayer.h"
#include "AutoplayServices.h"
#include "GameScene.h"
#if TREELINE_AUTOPLAY_MENUS
#include "CommonGlobal.h"
#include "LogoScene.h"
#include "MenuPilot.h"
#include "TitleScene.h"
#endif
#include "engine/scene/SceneRunner.h"

AutoplayApp::AutoplayApp(const AutoplayOptions& options, std::function<void()> quit, float lingerSeconds)
    : m_options(options), m_quit(std::move(quit)), m_lingerSeconds(lingerSeconds) {}

AutoplayApp::~AutoplayApp() {
    if (m_player) m_player->detach();
#if TREELINE_AUTOPLAY_MENUS
    if (m_pilot) m_pilot->detach();
#endif
    engine::SceneRunner::shared().scheduler().unschedule("AutoplayLinger");
    engine::SceneRunner::shared().reset();
    AutoplayServices::Unregister();
}

bool AutoplayApp::onLaunched() {
    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
    sceneRunner.view().setDesignResolutionSize(320.0f, 568.0f, engine::View::ResolutionPolicy::ShowAll);
    sceneRunner.setContentScaleFactor(2.0f);
    sceneRunner.setFrameInterval(1.0 / 60.0);
    HousePromotion* video = AutoplayServices::Register(m_options);
    m_player = std::make_unique<AutoPlayer>(m_options);
    m_player->setRewardedVideo(video);
    m_player->onFinished = [this] {
        std::printf("%s\n", m_player->resultLine().c_str());
        std::fflush(stdout);
        engine::SceneRunner::shared().scheduler().schedule(
            [this](float dt) {
                m_linger += dt;
                if (m_linger >= m_lingerSeconds && m_quit) m_quit();
            },
            "AutoplayLinger");
    };
#if TREELINE_AUTOPLAY_MENUS
    if (!m_options.direct) {
        CommonGlobal::getInstance();
        GameScene::SetLeaveScenes(&TitleScene::scene, GameScene::SceneFactory());
        m_pilot = std::make_unique<MenuPilot>(m_options.mode);
        sceneRunner.runFirstScene(LogoScene::scene());
        m_pilot->attach();
        m_player->attach();
        return true;
    }
#endif
    sceneRunner.runFirstScene(GameScene::scene(static_cast<GameScene::GameSceneMode>(m_options.mode), &m_arg));
    m_player->attach();
    return true;
}

bool AutoplayApp::finished() const {
    return m_player && m_player->isFinished();
}
