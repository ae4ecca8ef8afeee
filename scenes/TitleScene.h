#pragma once
// TitleScene: the hub every screen returns to. The title artwork, the game-start
// and ranking buttons, the fold-out menu (sound settings, tutorial, review, share),
// the maker's panel button, the consent button (in the consent area only) and the
// icon strip of the maker's other apps. On arrival it shows the full-screen house
// ad once per run when its page has loaded, else the banner and, paced across
// arrivals, an interstitial. The ranking button sends the best scores, refreshes
// the own ranks and opens the information scene (news) or the ranking screen.
// The back key shows the exit ad.
//
//   TitleScene::scene()          a new scene holding the layer (tag and z-order 99999)
//   updateGame(dt)               the per-frame step machine (states 0 to 16)
//   openMenu() / closeMenu()     fold the menu out / in; nothing when it is already so
//   touchMenu()                  toggle the menu, with its sound
//   startSoundSelect() / endSoundSelect()     slide the sound settings in / out
//   startDevelop() / endDevelop()             slide the maker's panel in / out
//   replaceModeSelectScene() / replaceRankingScene() / replaceInformationScene() / replaceHowtoScene()
//                                leave for that screen, once
//   getMessage() / getMessageTwitter()        the share texts (global buffers g_message, g_message_twitter)
//   getState() / isMenuOpen() / isLeaving() / isTouchEnabled()   for the pilots and tests
//   ResetRun()                   forget the house ad shown in this run (tests; a new process does the same)
//
// Tags (tag doubles as z-order): 0, 1 backgrounds; 2 sound, 3 tutorial, 4 share,
// 5 review (menu items); 6 game start; 7 ranking; 8 menu; 9 maker's panel;
// 10 consent; 11 icon placeholder; 12 dimmer; 13 loading panel; 14 progress label;
// 15 status label; 16 sound panel; 17 house-ad panel; 19 maker's panel.

#include "AllNeedScoreWebAPI.h"
#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

extern char g_message[4096];
extern char g_message_twitter[4096];

class TitleScene : public engine::ColorLayer {
public:
    enum {
        TAG_LAYER = 99999,
        TAG_BG_TOP = 0,
        TAG_BG_BOTTOM = 1,
        TAG_SOUND = 2,
        TAG_TUTORIAL = 3,
        TAG_SHARE = 4,
        TAG_REVIEW = 5,
        TAG_GAMESTART = 6,
        TAG_RANKING = 7,
        TAG_MENU = 8,
        TAG_MAKER = 9,
        TAG_CONSENT = 10,
        TAG_ICON_PLACEHOLDER = 11,
        TAG_DIMMER = 12,
        TAG_LOADING = 13,
        TAG_PROGRESS = 14,
        TAG_STATUS = 15,
        TAG_SOUND_PANEL = 16,
        TAG_HOUSE_AD = 17,
        TAG_MAKER_PANEL = 19,
    };

    static engine::IntrusivePtr<engine::Scene> scene();
    static void ResetRun();

    bool init() override;
    void onEntryFinished() override;
    void updateGame(float dt);

    void openMenu();
    void closeMenu();
    void touchMenu();
    void startSoundSelect();
    void endSoundSelect();
    void startDevelop();
    void endDevelop();
    void replaceModeSelectScene();
    void replaceRankingScene();
    void replaceInformationScene();
    void replaceHowtoScene();
    static char* getMessage();
    static char* getMessageTwitter();

    int getState() const { return m_state; }
    bool isMenuOpen() const { return m_menu_open; }
    bool isLeaving() const { return m_leaving; }
    bool isTouchEnabled() const { return m_touch_enabled; }
    bool isEntryFinished() const { return m_entry_finished; }

    TitleScene();

protected:
    ~TitleScene() override;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    bool hit(int tag, const engine::Touch* touch) const;
    void interstitialDecision();
    void waitInterstitialClose();
    void showInterstitial();
    void iconUpkeep();
    void startRankingRefresh();
    void updateRankingRefresh(float dt);
    void leave(engine::IntrusivePtr<engine::Scene> next, int kind);

    bool m_entry_finished = false;
    bool m_leaving = false;
    float m_timer = 0.0f;
    bool m_touch_enabled = false;
    bool m_menu_open = false;
    int m_state = 0;
    AllNeedScoreWebAPI m_score;
};
