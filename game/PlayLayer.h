#pragma once
// PlayLayer: the normal game (mode 0), and the base of the hard and danger games.
// A course of 50 trees crossed one by one with a stick: hold the grow button, the
// stick grows at 140 units per second; on release it tips over and the player
// walks it for 1.0 s; the tip on the next tree scores one, anywhere else is a fall.
// Everything runs in the per-frame step machine updateGame(dt) on an int state,
// moved on by touches and by the ends of actions. Main thread only.
//
// BasePlayLayer operations
//   ReturnFromClear()            the clear screen's result button: fade it out, then end the game (state 26)
//   IsFinishGame()               true in state 47
//   ResumeGame(retrying)         close the pause menu; false: back to the saved state; true: stop sounds only
//   IsPauseGame()                true in state 38
//   ReturnTitle()                resume, stop sounds, state 46 (then 47: the game scene leaves)
//   RetryGame(delay)             ResumeGame(true), state 48 (the next frame rebuilds the game), start delay
//   GetMode() / GetDataKind() / GetRankingKind()    0 / 0 / 0 here
// Operations the variants override
//   getContinueCnt(first)        trees before the first continue offer (true) / after each offer (false)
//   getBgImgName() / getBgSkyImgName() / getBgImgPosY() / getBgSkyImgPosY()   the background
//   releaseTextureAtlas() / loadTextureAtlas()      the background atlas
//   createGameData()             fill the course table, then setTargetNext() for tree 0
// Course and screen
//   initLocal()                  build the game screen and reset the game (creation and every retry)
//   setTargetData(i, kind, x)    one course entry; i above 49 ignored
//   getTargetTag(kind) / releaseTargetTag(tag) / getTargetTagIndex(tag)   the tree sprite pool
//   setTargetNext()              bring the tree of course entry `score` on screen
//   loadData() / saveData()      the 20 best results from / to the player record of GetDataKind()
// Play
//   updateGame(dt)               one step of the machine (scheduled every frame)
//   updateStick()                size both sticks to their lengths
//   ScrollBg(dx)                 drift the background during the walk
//   scrollX()                    scroll the course after a crossing
//   pauseGame() / clearGame()    open the pause menu / show the clear screen
//   setScore() / resultGame() / appearNewRecord()   the end of a game and the new-record celebration
// Observation (read only; the autoplay player and the tests use these)
//   getState() / getScore() / getStickLength() / getLongestStick() / isNewRecord() / getBest()
//   getContinueCountdown()       trees still to cross before a continue may be offered
//   getCourseEntry(i)            kind and x of course entry i
//   getTreeWidth(kind)           width of a kind's picture
//
// Node tags (tag doubles as z-order): 0-3 background, 4 start tree, 5-164 tree pool,
// 167 growing stick, 168 last stick, 169 falling player, 170 player, 171-173 header
// and footer, 175/176 grow button, 177-179 new-record squirrel, 180/181 menu button,
// 182 start sign, 183 score label, 184-187 continue offer, 189 pause layer,
// 190 clear layer, 191 result layer.

#include <string>

#include "BasePlayLayer.h"
#include "BestScoreList.h"
#include "ContinueCountdown.h"
#include "CourseTables.h"
#include "PlayCourse.h"
#include "TreePool.h"
#include "engine/animation/Action.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"
#include "engine/input/Touch.h"

class PlayLayer : public BasePlayLayer {
public:
    enum PlayLayerTreeKind {
        TREE_KIND_01 = 0,
        TREE_KIND_02,
        TREE_KIND_03,
        TREE_KIND_04,
        TREE_KIND_05,
        TREE_KIND_06,
        TREE_KIND_07,
        TREE_KIND_08,
        TREE_KIND_09,
        TREE_KIND_10,
        TREE_KIND_11,
        TREE_KIND_12,
        TREE_KIND_13,
        TREE_KIND_14,
        TREE_KIND_15,
        TREE_KIND_END = 15,
    };

    // Tags of the play layer's nodes.
    enum {
        TAG_BG_SKY_0 = 0,
        TAG_BG_SKY_1 = 1,
        TAG_BG_0 = 2,
        TAG_BG_1 = 3,
        TAG_START_TREE = 4,
        TAG_STICK = 167,
        TAG_LAST_STICK = 168,
        TAG_FALL_PLAYER = 169,
        TAG_PLAYER = 170,
        TAG_HEADER = 171,
        TAG_HEADER_BOARD = 172,
        TAG_FOOTER = 173,
        TAG_GROW_BUTTON = 175,
        TAG_GROW_BUTTON_ON = 176,
        TAG_NEWRECORD_TEXT = 177,
        TAG_NEWRECORD_STARE = 178,
        TAG_NEWRECORD_SQUIRREL = 179,
        TAG_MENU_BUTTON = 180,
        TAG_MENU_ROPE = 181,
        TAG_START_SIGN = 182,
        TAG_SCORE_LABEL = 183,
        TAG_CONTINUE_SHADE = 184,
        TAG_CONTINUE_PANEL = 185,
        TAG_CONTINUE_YES = 186,
        TAG_CONTINUE_NO = 187,
        TAG_PAUSE_LAYER = 189,
        TAG_CLEAR_LAYER = 190,
        TAG_RESULT_LAYER = 191,
    };

    static constexpr int kGameTagLast = 187;  // children 0 ... 187 are paused with the game

    PlayLayer() = default;
    ~PlayLayer() override;
    bool init() override;

    // BasePlayLayer
    void ReturnFromClear() override;
    bool IsFinishGame() override { return m_state == 47; }
    void ResumeGame(bool retrying) override;
    bool IsPauseGame() override { return m_state == 38; }
    void ReturnTitle() override;
    void RetryGame(float delay) override;
    GameScene::GameSceneMode GetMode() override;
    DataPlayerManager::DataKind GetDataKind() override;
    DataRankingManager::Kind GetRankingKind() override;

    // Overridden by the variants
    virtual int getContinueCnt(bool first);
    virtual const char* getBgImgName();
    virtual const char* getBgSkyImgName();
    virtual float getBgImgPosY();
    virtual float getBgSkyImgPosY();
    virtual void releaseTextureAtlas();
    virtual void loadTextureAtlas();
    virtual void createGameData();

    // Course and screen
    void initLocal();
    void setTargetData(unsigned int index, PlayLayerTreeKind kind, float x);
    unsigned int getTargetTag(PlayLayerTreeKind kind);
    void releaseTargetTag(int tag);
    int getTargetTagIndex(int tag);
    void setTargetNext();
    void loadData();
    void saveData();

    // Play
    void updateGame(float dt);
    void updateStick();
    void ScrollBg(float dx);
    void scrollX();
    void pauseGame();
    void clearGame();
    bool setScore();
    void resultGame();
    void appearNewRecord();

    // Observation
    int getState() const { return m_state; }
    int getScore() const { return m_score; }
    float getStickLength() const { return m_stickLength; }
    float getLongestStick() const { return m_longestStick; }
    bool isNewRecord() const { return m_newRecord; }
    int getBest() const { return m_best.best(); }
    int getContinueCountdown() const { return m_continue.remaining(); }
    const PlayCourse::_tPlayCourseData& getCourseEntry(int index) const { return m_course.entry(index); }
    static float getTreeWidth(int kind);
    static std::string getTreeFrameName(int kind);

protected:
    // Fill the course from a table of rows with the shared random generator.
    void fillCourse(const CourseTables::Rows& rows);

    // The two play options; always false in the normal, hard and danger modes.
    bool m_hiddenTarget = false;
    bool m_invisibleStick = false;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded();
    bool entryFinished() const;
    void setGameChildrenPaused(bool paused);
    engine::Node* treeOfEntry(int index) const;
    void buildContinueOffer();
    void hideContinueOffer();

    int m_state = 0;
    int m_savedState = 0;
    float m_timer = 0.0f;  // seconds
    int m_score = 0;
    ContinueCountdown m_continue;
    float m_stickLength = 0.0f;      // design units
    float m_prevStickLength = 0.0f;  // design units
    float m_longestStick = 0.0f;     // design units: the height of the stick picture
    engine::Rect m_stickRect;        // the stick picture's texture rectangle
    engine::Vec2 m_playerPos{10.0f, 188.0f};
    unsigned int m_soundId = 0;
    bool m_touchHeld = false;
    bool m_resumed = false;
    float m_startDelay = 0.0f;  // seconds
    bool m_newRecord = false;

    PlayCourse m_course;
    TreePool m_pool;
    BestScoreList m_best;

    // Retained for the life of the layer and run again each turn.
    // The nodes every frame reaches, held from the build (getChildByTag scans ~200 children).
    engine::IntrusivePtr<engine::Node> m_playerNode;
    engine::IntrusivePtr<engine::Node> m_stickNode;
    engine::IntrusivePtr<engine::Node> m_lastStickNode;
    engine::Node* heldChild(const engine::IntrusivePtr<engine::Node>& held, int tag) const;
    engine::IntrusivePtr<engine::Action> m_walkAnim;
    engine::IntrusivePtr<engine::Action> m_powerAnim;
    engine::IntrusivePtr<engine::Action> m_climbingAnim;
    engine::IntrusivePtr<engine::Action> m_kickAnim;
    engine::IntrusivePtr<engine::Action> m_standAnim;
    engine::IntrusivePtr<engine::Action> m_startAction;
    engine::IntrusivePtr<engine::Action> m_tiltAction;
    engine::IntrusivePtr<engine::Action> m_dropAction;
    // The running walk, scroll and climb moves; released when finished.
    engine::IntrusivePtr<engine::Action> m_walkAction;
    engine::IntrusivePtr<engine::Action> m_shiftAction;
    engine::IntrusivePtr<engine::Action> m_climbAction;
};
