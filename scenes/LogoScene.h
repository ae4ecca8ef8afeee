#pragma once
// LogoScene: the first screen of every launch. While the maker's logo shows it
// upgrades the save data of an earlier release (once), makes the first Lv99 key,
// starts loading the house-ad and icon pages, signs in to the ranking service and,
// when the sign-in allows it, sends the best scores and refreshes the own ranks;
// then, after at least 0.5 s more (not on a fresh install) and 0.4 s of
// "通信終了しました", it applies the saved volume and leaves under a 0.5 s fade for
// the registration screen, the information scene or the title.
// Touches do nothing; the back key shows the exit ad.
//
//   LogoScene::scene()       the screen factory: a new scene holding the layer (no tag)
//   updateGame(dt)           the per-frame step machine (states 0 to 11)
//   replaceScene()           leave for the chosen scene, once; nothing before one was chosen
//   getState()               the step machine's state
//   UpgradeSaveData()        the legacy conversion (once, on a record of an earlier release) and the Lv99 key
//   check ApplySavedVolume()       the system record's volume to effects and music, logged
//
// Tags: 0 the logo picture, 1 the status label.

#include <memory>

#include "AllNeedScoreWebAPI.h"
#include "LoginWebAPI.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneTransition.h"

class DataSystem;

class LogoScene : public engine::ColorLayer {
public:
    enum { TAG_LOGO = 0, TAG_STATUS = 1 };

    static engine::IntrusivePtr<engine::Scene> scene();
    static void UpgradeSaveData();
    static void ApplySavedVolume();

    bool init() override;
    void updateGame(float dt);
    void replaceScene();
    int getState() const { return m_state; }

    LogoScene();

protected:
    ~LogoScene() override;

private:
    void chooseNext(engine::IntrusivePtr<engine::Scene> next);

    float m_minimum_wait = 0.5f;  // seconds the logo stays after the network steps
    bool m_leaving = false;
    float m_timer = 0.0f;
    int m_state = 0;
    engine::IntrusivePtr<engine::SceneTransition> m_next;  // the 0.5 s fade to the chosen scene
    LoginWebAPI m_login;
    AllNeedScoreWebAPI m_score;
    DataSystem* m_system = nullptr;
};
