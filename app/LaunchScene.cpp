/*
 * Keeps the chosen mode and start level in file-wide variables, so they apply to whichever launch
 * layer steps next. They must be set before that layer opens its game. init() attaches the back
 * key and schedules updateGame, which waits, builds the next scene from those variables and hands
 * it to the scene runner.
 */
#include "LaunchScene.h"

#include "AnnounceLocalScene.h"
#include "ExitAdDispatcher.h"
#include "GameScene.h"
#include "engine/input/InputListener.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"

namespace {

// The start argument: the Lv99 start level; the 50-tree games do not read it.
int s_startArg = 0;

GameScene::GameSceneMode s_mode = GameScene::GAME_SCENE_MODE_NORMAL;

}  // namespace

void LaunchScene::SetGameMode(GameScene::GameSceneMode mode, int startLevel) {
    s_mode = mode;
    s_startArg = startLevel;
}

engine::IntrusivePtr<engine::Scene> LaunchScene::scene() {
    engine::IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return scene;
    engine::IntrusivePtr<LaunchScene> layer = engine::create<LaunchScene>();
    if (layer) scene->addChild(layer);
    return scene;
}

bool LaunchScene::init() {
    if (!engine::ColorLayer::init(engine::Color(118, 190, 226, 255))) return false;
    engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
    if (!keys) return false;
    keys->onKeyPressed = [](engine::KeyCode key, engine::InputEvent*) {
        if (key == engine::KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    engine::SceneRunner::shared().inputRouter().attach(keys, this);
    schedule([this](float dt) { updateGame(dt); }, "LaunchScene::updateGame");
    m_state = 0;
    return true;
}

void LaunchScene::updateGame(float dt) {
    (void)dt;
    if (m_state != 0 || GameScene::m_g_GameSceneInstance != nullptr ||
        AnnounceLocalScene::m_g_AnnounceSceneInstance != nullptr)
        return;
    // The start argument goes by address; the variable is static, so the pointer outlives this
    // call.
    engine::IntrusivePtr<engine::Scene> game = s_mode == GameScene::GAME_SCENE_MODE_CHALLANGE
                                                   ? AnnounceLocalScene::sceneForNextMatch()
                                                   : GameScene::scene(s_mode, &s_startArg);
    // With no scene built, m_state stays 0 and the next frame tries again.
    if (!game) return;
    // The step stays scheduled during the fade, so this stops later frames from requesting another
    // scene.
    m_state = 1;
    engine::SceneRunner::shared().replaceScene(engine::SceneTransition::fade(0.6f, game, engine::Color(0, 0, 0)));
}
