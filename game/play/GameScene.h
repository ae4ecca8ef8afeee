#pragma once
// GameScene: the root layer of the scene every game is played in. It creates the
// one play layer of the requested mode (child with tag 0, z-order 0), watches it
// every frame, and when the play layer reports the game over it leaves once: for
// the next challenge announcement when the next-match request flag is set (the
// flag is cleared), else for the title, through a 0.6 s fade through black.
//
//   GameScene::scene(mode, arg)      the screen factory: a scene holding a game scene (empty when initWithMode failed)
//   initWithMode(mode, arg)          false (nothing done) for a null arg, a second live game scene or an unknown mode
//   getPlayLayer()                   the play layer (child with tag 0), or null
//   getPlayLayerNode()               the same child as a node, uncast (for callers that cache the cast)
//   isEntryFinished()                true once the scene's entry transition has finished
//   isLeaving()                      true once the scene has started to leave
//   m_g_GameSceneInstance            the one live game scene, or null
//   RunningPlayLayer()               the live game scene's play layer, or null (no live scene or no layer)
//   IsRunningEntryFinished()         the live game scene's entry has finished; true when there is none
//   SetPlayLayerFactory(mode, f)     replace the play layer class of a mode (tests); an empty f restores the built-in one
//   SetLeaveScenes(title, nextMatch) the scene factories the game scene leaves for (set at start-up);
//                                    without a next-match factory a next-match request leads to the title
//
// Back key: shows the exit ad and changes nothing else. Main thread only.

#include <functional>
#include <typeinfo>

#include "engine/base/RefCounted.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class BasePlayLayer;

class GameScene : public engine::Layer {
public:
    enum GameSceneMode {
        GAME_SCENE_MODE_NORMAL = 0,     // PlayLayer; any non-null argument (not read)
        GAME_SCENE_MODE_HARD = 1,       // HardPlayLayer; any non-null argument (not read)
        GAME_SCENE_MODE_DANGER = 2,     // DangerPlayLayer; any non-null argument (not read)
        GAME_SCENE_MODE_LV99 = 3,       // Lv99PlayLayer; pointer to the int start level
        GAME_SCENE_MODE_CHALLANGE = 13, // ChallangePlayLayer; pointer to its _tPlayLayerArg
    };

    // Makes and initialises the play layer of a mode from the start argument;
    // null when it cannot be created or initialised.
    using PlayLayerFactory = std::function<engine::IntrusivePtr<BasePlayLayer>(void* arg)>;
    // Makes the scene to leave for; null when there is none.
    using SceneFactory = std::function<engine::IntrusivePtr<engine::Scene>()>;

    static GameScene* m_g_GameSceneInstance;

    static engine::IntrusivePtr<engine::Scene> scene(GameSceneMode mode, void* arg);
    static void SetPlayLayerFactory(GameSceneMode mode, PlayLayerFactory factory);
    static void SetLeaveScenes(SceneFactory title, SceneFactory nextMatch);
    static BasePlayLayer* RunningPlayLayer();
    static bool IsRunningEntryFinished();

    bool init() override;
    bool initWithMode(GameSceneMode mode, void* arg);
    BasePlayLayer* getPlayLayer() const;
    engine::Node* getPlayLayerNode() const;
    bool isEntryFinished() const { return m_is_entry_finished; }
    bool isLeaving() const { return m_is_leaving; }

    void onEntryFinished() override;
    void update(float dt) override;

    GameScene() = default;

protected:
    ~GameScene() override;

private:
    bool m_is_entry_finished = false;
    bool m_is_leaving = false;
    // The play layer child last cast (asked every frame): a node at the same address with the
    // same type casts the same way.
    mutable const engine::Node* m_castNode = nullptr;
    mutable const std::type_info* m_castType = nullptr;
    mutable BasePlayLayer* m_cast = nullptr;
};
