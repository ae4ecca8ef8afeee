/*
 * Runs one game from the making of its play layer to the change to the next scene. scene() wraps a
 * new layer, initWithMode() takes the mode's factory (an override before the built-in one) and
 * registers the live instance, and update() polls the play layer until it reports the end. The
 * overrides and the two leave factories are static and outlast a game, so they need setting only
 * once, the leave factories before the first game ends.
 */
#include "GameScene.h"

#include <map>
#include <new>

#include "BasePlayLayer.h"
#include "CommonGlobal.h"
#include "ExitAdKey.h"
#include "engine/scene/SceneRunner.h"
#include "engine/scene/SceneTransition.h"

// The play layers this build has (definitions set by the build from the target's sources).
#ifdef TREELINE_HAVE_PLAY_LAYER
#include "PlayLayer.h"
#endif
#ifdef TREELINE_HAVE_HARD_PLAY_LAYER
#include "HardPlayLayer.h"
#endif
#ifdef TREELINE_HAVE_DANGER_PLAY_LAYER
#include "DangerPlayLayer.h"
#endif
#ifdef TREELINE_HAVE_LV99_PLAY_LAYER
#include "Lv99PlayLayer.h"
#endif
#ifdef TREELINE_HAVE_CHALLANGE_PLAY_LAYER
#include "ChallangePlayLayer.h"
#endif

GameScene* GameScene::m_g_GameSceneInstance = nullptr;

namespace {

constexpr float kLeaveFadeSeconds = 0.6f;
constexpr int kPlayLayerTag = 0;

// A play layer whose initialisation takes nothing (modes 0 to 2).
template <class T>
engine::IntrusivePtr<BasePlayLayer> makePlain(void*) {
    // A failed allocation and a failed init() both come out as null, which initWithMode() accepts:
    // the scene then runs without a play layer.
    engine::IntrusivePtr<T> layer(new (std::nothrow) T());
    if (layer && !layer->init()) layer.reset();
    return layer;
}

// A play layer initialised with the start argument (modes 3 and 13).
template <class T>
engine::IntrusivePtr<BasePlayLayer> makeWithArg(void* arg) {
    // The argument is an untyped pointer, so nothing here checks that it points to what the mode's
    // init() expects; the caller must match the two.
    engine::IntrusivePtr<T> layer(new (std::nothrow) T());
    if (layer && !layer->init(arg)) layer.reset();
    return layer;
}

std::map<int, GameScene::PlayLayerFactory>& overrides() {
    static std::map<int, GameScene::PlayLayerFactory> s_overrides;
    return s_overrides;
}

GameScene::SceneFactory& titleScene() {
    static GameScene::SceneFactory s_title;
    return s_title;
}

GameScene::SceneFactory& nextMatchScene() {
    static GameScene::SceneFactory s_nextMatch;
    return s_nextMatch;
}

bool isKnownMode(int mode) {
    // The values have a gap: 4 to 12 are refused, which a plain range check up to 13 would let
    // through.
    return mode == GameScene::GAME_SCENE_MODE_NORMAL || mode == GameScene::GAME_SCENE_MODE_HARD ||
           mode == GameScene::GAME_SCENE_MODE_DANGER || mode == GameScene::GAME_SCENE_MODE_LV99 ||
           mode == GameScene::GAME_SCENE_MODE_CHALLANGE;
}

GameScene::PlayLayerFactory builtInFactory(GameScene::GameSceneMode mode) {
    switch (mode) {
#ifdef TREELINE_HAVE_PLAY_LAYER
        case GameScene::GAME_SCENE_MODE_NORMAL: return &makePlain<PlayLayer>;
#endif
#ifdef TREELINE_HAVE_HARD_PLAY_LAYER
        case GameScene::GAME_SCENE_MODE_HARD: return &makePlain<HardPlayLayer>;
#endif
#ifdef TREELINE_HAVE_DANGER_PLAY_LAYER
        case GameScene::GAME_SCENE_MODE_DANGER: return &makePlain<DangerPlayLayer>;
#endif
#ifdef TREELINE_HAVE_LV99_PLAY_LAYER
        case GameScene::GAME_SCENE_MODE_LV99: return &makeWithArg<Lv99PlayLayer>;
#endif
#ifdef TREELINE_HAVE_CHALLANGE_PLAY_LAYER
        case GameScene::GAME_SCENE_MODE_CHALLANGE: return &makeWithArg<ChallangePlayLayer>;
#endif
        // A known mode whose layer is not in the build also lands here; the empty factory then
        // gives no play layer, but initWithMode() still succeeds.
        default: return GameScene::PlayLayerFactory();
    }
}

}  // namespace

engine::IntrusivePtr<engine::Scene> GameScene::scene(GameSceneMode mode, void* arg) {
    engine::IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return scene;
    engine::IntrusivePtr<GameScene> layer = engine::create<GameScene>();
    if (layer) {
        // The layer is added even after a refusal; it then has no play layer and no scheduled
        // update.
        layer->initWithMode(mode, arg);
        scene->addChild(layer);
    }
    return scene;
}

void GameScene::SetPlayLayerFactory(GameSceneMode mode, PlayLayerFactory factory) {
    if (factory) {
        overrides()[mode] = std::move(factory);
    } else {
        overrides().erase(mode);
    }
}

void GameScene::SetLeaveScenes(SceneFactory title, SceneFactory nextMatch) {
    titleScene() = std::move(title);
    nextMatchScene() = std::move(nextMatch);
}

bool GameScene::init() {
    if (!engine::Layer::init()) return false;
    if (!ExitAdKey::Attach(this)) return false;
    m_is_entry_finished = false;
    return true;
}

bool GameScene::initWithMode(GameSceneMode mode, void* arg) {
    if (arg == nullptr || m_g_GameSceneInstance != nullptr || !isKnownMode(mode)) return false;

    auto found = overrides().find(mode);
    PlayLayerFactory factory = found != overrides().end() ? found->second : builtInFactory(mode);
    // The factory runs before the instance is registered, so a play layer's own init() still gets
    // null from RunningPlayLayer().
    engine::IntrusivePtr<BasePlayLayer> playLayer = factory ? factory(arg) : engine::IntrusivePtr<BasePlayLayer>();

    scheduleUpdate();
    m_g_GameSceneInstance = this;
    m_is_leaving = false;
    if (playLayer) addChild(playLayer, 0, kPlayLayerTag);
    return true;
}

BasePlayLayer* GameScene::RunningPlayLayer() {
    return m_g_GameSceneInstance ? m_g_GameSceneInstance->getPlayLayer() : nullptr;
}

bool GameScene::IsRunningEntryFinished() {
    return m_g_GameSceneInstance == nullptr || m_g_GameSceneInstance->isEntryFinished();
}

engine::Node* GameScene::getPlayLayerNode() const { return getChildByTag(kPlayLayerTag); }

BasePlayLayer* GameScene::getPlayLayer() const {
    engine::Node* node = getChildByTag(kPlayLayerTag);
    if (!node) return nullptr;
    const std::type_info* type = &typeid(*node);
    // The type is compared as well because a new child may reuse a freed one's address. A failed
    // cast is cached too, so a tag 0 child of another class keeps returning null without a new
    // cast.
    if (node != m_castNode || type != m_castType) {
        m_castNode = node;
        m_castType = type;
        m_cast = dynamic_cast<BasePlayLayer*>(node);
    }
    return m_cast;
}

void GameScene::onEntryFinished() {
    engine::Layer::onEntryFinished();
    m_is_entry_finished = true;
}

void GameScene::update(float dt) {
    (void)dt;
    BasePlayLayer* playLayer = getPlayLayer();
    // The leaving flag keeps later frames, such as those during the fade, from starting a second
    // transition.
    if (playLayer == nullptr || m_is_leaving || !playLayer->IsFinishGame()) return;

    CommonGlobal* global = CommonGlobal::getInstance();
    engine::IntrusivePtr<engine::Scene> next;
    if (global->m_next_match != 0 && nextMatchScene()) {
        // Cleared before the factory is called, so the scene being built already sees 0.
        global->m_next_match = 0;
        next = nextMatchScene()();
    } else {
        // Without the announcement screen the next match cannot be offered; the
        // request is dropped and the game goes back to the title.
        global->m_next_match = 0;
        if (titleScene()) next = titleScene()();
    }
    if (next) {
        engine::SceneRunner::shared().replaceScene(
            engine::SceneTransition::fade(kLeaveFadeSeconds, next, engine::Color(0, 0, 0)));
    }
    // Set even when no scene was made, so the choice is taken once per game scene.
    m_is_leaving = true;
}

GameScene::~GameScene() {
    // A layer that initWithMode() refused never became the instance, so its destruction must leave
    // the live one registered.
    if (m_g_GameSceneInstance == this) m_g_GameSceneInstance = nullptr;
}
