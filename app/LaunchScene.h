#pragma once
// LaunchScene: the first screen of the one-mode shortcut (--mode), and of a build
// without the logo screen. It shows a plain backdrop and, as soon as no game scene
// (nor challenge announcement) is alive any more (one that is fading out must be
// gone first), opens a game of the chosen mode through a 0.6 s fade; for the
// challenge (mode 13) the announcement of a match.
// The back key shows the exit ad, as on every screen.
//
//   LaunchScene::scene()     the screen factory
//   SetGameMode(mode[, startLevel])   the mode of the games it opens (normal until set), and the
//                            Lv99 start level (0 until set)
//   updateGame(dt)           the per-frame step (state 0: wait, 1: leaving)

#include "GameScene.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

class LaunchScene : public engine::ColorLayer {
public:
    static engine::IntrusivePtr<engine::Scene> scene();
    static void SetGameMode(GameScene::GameSceneMode mode, int startLevel = 0);

    bool init() override;
    void updateGame(float dt);

    LaunchScene() = default;

private:
    int m_state = 0;
};
