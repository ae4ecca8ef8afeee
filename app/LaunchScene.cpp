#include "LaunchScene.h"

#include "ExitAdDispatcher.h"
#include "GameScene.h"
#include "engine/Director.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/TransitionFade.h"

namespace {

// The start argument of the 50-tree games: any non-null pointer, not read.
int s_normalArg = 0;

GameScene::GameSceneMode s_mode = GameScene::GAME_SCENE_MODE_NORMAL;

}  // namespace

void LaunchScene::SetGameMode(GameScene::GameSceneMode mode) { s_mode = mode; }

engine::RefPtr<engine::Scene> LaunchScene::scene() {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return scene;
    engine::RefPtr<LaunchScene> layer = engine::create<LaunchScene>();
    if (layer) scene->addChild(layer);
    return scene;
}

bool LaunchScene::init() {
    if (!engine::LayerColor::init(engine::Color4B(118, 190, 226, 255))) return false;
    engine::RefPtr<engine::EventListenerKeyboard> keys = engine::EventListenerKeyboard::create();
    if (!keys) return false;
    keys->onKeyPressed = [](engine::KeyCode key, engine::Event*) {
        if (key == engine::KeyCode::Back) ExitAdDispatcher::getInstance()->Display();
    };
    engine::Director::shared().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    schedule([this](float dt) { updateGame(dt); }, "LaunchScene::updateGame");
    m_state = 0;
    return true;
}

void LaunchScene::updateGame(float dt) {
    (void)dt;
    if (m_state != 0 || GameScene::m_g_GameSceneInstance != nullptr) return;
    engine::RefPtr<engine::Scene> game = GameScene::scene(s_mode, &s_normalArg);
    if (!game) return;
    m_state = 1;
    engine::Director::shared().replaceScene(engine::TransitionFade::create(0.6f, game, engine::Color3B(0, 0, 0)));
}
