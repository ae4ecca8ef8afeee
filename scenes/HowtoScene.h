#pragma once
// HowtoScene: the how-to page, two pictures that explain the game. Opened from
// the title's tutorial item (kind 0: back to the title) or before the first
// normal game of a fresh install (kind 1: on into the normal game, and the
// first-run flag is cleared then). The pictures appear one frame after the
// screen; the first tap after 0.1 s leaves. The back key shows the exit ad.
//
//   HowtoScene::scene(kind)     a new scene holding the layer (no tag)
//   updateGame(dt)              state 0: build the pictures; 2: showing; 6: leaving
//   replaceScene()              leave according to the kind, once
//   getKind() / getState() / getTimer()
//
// Tags (tag doubles as z-order): 0 upper picture, 1 lower picture.

#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class HowtoScene : public engine::Layer {
public:
    enum Kind { KIND_TITLE = 0, KIND_FIRST_GAME = 1 };
    enum { TAG_UPPER = 0, TAG_LOWER = 1 };

    static engine::IntrusivePtr<engine::Scene> scene(Kind kind);

    bool init() override;
    void updateGame(float dt);
    void replaceScene();
    Kind getKind() const { return m_kind; }
    int getState() const { return m_state; }
    float getTimer() const { return m_timer; }

    HowtoScene() = default;

protected:
    ~HowtoScene() override;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_leaving = false;
    float m_timer = 0.0f;
    int m_state = 0;
    Kind m_kind = KIND_TITLE;
};
