#pragma once
// ModeSelectScene: the mode select screen, reached from the title's game start.
// The normal, hard and danger games, the challenge (through its announcement) and
// the Lv99 mode (through the start-level panel ModeLayer); the challenge class,
// the best Lv99 level and its world rank; the news notice, shown once per install;
// and on a fresh install a hint that lets only the normal game start, through the
// how-to page. The back key shows the exit ad.
//
//   ModeSelectScene::scene()       a new scene holding the layer (no tag)
//   updateGame(dt)                 the step machine, every 0.016 s (states 0 to 8)
//   replaceTitleScene()            back to the title (0.1 s slide from the left), once
//   replaceGameScene(mode)         the game of mode 0, 1 or 2 (1 s tiles), once; stops the music
//   replaceAnnounceLocalScene(m)   the challenge announcement (1 s tiles), once
//   startLvSelect() / endLvSelect()   slide the start-level panel in / out
//   BadgeIndex(c)                  the class badge shown for challenge class c
//   getState() / isLeaving() / isTouchEnabled() / isLv99Cleared() / getModeLayer()
//
// Tags (tag doubles as z-order): 0, 1 backgrounds; 2 Lv99 logo; 3 Lv99 character;
// 4 Lv99 cleared; 5 hard; 6 danger; 7 Lv99; 8 challenge; 9 best Lv99 level and its
// rank; 11 class name; 12 class badge; 13 back; 14 first-run shade; 15 normal;
// 16 first-run hint; 17 panel shade; 18 ModeLayer; 19-21 the news notice.

#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

class ModeLayer;

class ModeSelectScene : public engine::ColorLayer {
public:
    enum {
        TAG_BG_TOP = 0,
        TAG_BG_BOTTOM = 1,
        TAG_LV99_LOGO = 2,
        TAG_LV99_PLAYER = 3,
        TAG_LV99_CLEAR = 4,
        TAG_HARD = 5,
        TAG_DANGER = 6,
        TAG_LV99 = 7,
        TAG_CHALLENGE = 8,
        TAG_LV99_LABELS = 9,
        TAG_CLASS_NAME = 11,
        TAG_CLASS_BADGE = 12,
        TAG_BACK = 13,
        TAG_FIRST_RUN_SHADE = 14,
        TAG_NORMAL = 15,
        TAG_FIRST_RUN_HINT = 16,
        TAG_PANEL_SHADE = 17,
        TAG_MODE_LAYER = 18,
        TAG_NOTICE_SHADE = 19,
        TAG_NOTICE = 20,
        TAG_NOTICE_CLOSE = 21,
        TAG_PANEL_SHADE_BEYOND = 22,  // drawn at z 17, under the panel shade
    };

    static engine::IntrusivePtr<engine::Scene> scene();
    static int BadgeIndex(int challengeClass);

    bool init() override;
    void onEntryFinished() override;
    void updateGame(float dt);
    void replaceTitleScene();
    void replaceGameScene(int mode);
    void replaceAnnounceLocalScene(int mode);
    void startLvSelect();
    void endLvSelect();

    int getState() const { return m_state; }
    bool isLeaving() const { return m_leaving; }
    bool isTouchEnabled() const { return m_touch_enabled; }
    bool isLv99Cleared() const { return m_lv99_cleared; }
    ModeLayer* getModeLayer() const;

    ModeSelectScene() = default;

protected:
    ~ModeSelectScene() override;

private:
    void build();
    void startIdleAnimation();
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);

    bool m_leaving = false;
    bool m_touch_enabled = true;
    bool m_lv99_cleared = false;
    bool m_entry_finished = false;
    int m_state = 0;
};
