#pragma once
// ClearLayer: the congratulation screen after the 50th tree (child 190 of the
// play layer, hidden until the clear). Its result button leads to the result
// screen through the play layer; touches are ignored during its first 0.5 s of
// being shown and after the button has been pressed once.
//
//   init()                 schedule updateGame, listen for touches
//   updateGame(dt)         while visible: time shown += dt
//   Load(mode)             the mode's clear atlas and the nodes: 0 shade, 1 picture, 2 result button
//   replaceScene()         sets the leave-requested flag once (nothing calls it)
//   ClearLayer::AtlasFor(mode) / PictureFor(mode)   the clear atlas and picture of a mode

#include "GameScene.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class ClearLayer : public engine::Layer {
public:
    enum {
        TAG_SHADE = 0,
        TAG_PICTURE = 1,
        TAG_RESULT_BUTTON = 2,
    };

    ClearLayer() = default;
    ~ClearLayer() override;
    bool init() override;
    void updateGame(float dt);
    void Load(GameScene::GameSceneMode mode);
    void replaceScene();
    float getTimeShown() const { return m_timeShown; }

    static const char* AtlasFor(GameScene::GameSceneMode mode);
    static const char* PictureFor(GameScene::GameSceneMode mode);

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_leaveRequested = false;
    float m_timeShown = 0.0f;  // seconds
    const char* m_atlas = nullptr;
};
