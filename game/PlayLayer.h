#pragma once
// PlayLayer: the normal game (mode 0), and the base of the hard and danger games.
// A course of 50 trees crossed one by one with a stick: hold the grow button, the
// stick grows at 140 units per second; on release it tips over and the player
// walks it for 1.0 s; the tip on the next tree scores one, anywhere else is a fall.
// Everything runs in the shared step machine (PlayMachine), stepped by
// updateGame(dt) on an int state and moved on by touches and by the ends of
// actions; this layer gives it the normal game's tags, course and steps. Main thread only.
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
// The machine's hooks (PlayMachine::Host): the course of 50, the score label and the clear
// after tree 49 (state 21), the new-record check (state 22), setTargetNext and scrollX (state 22)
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
#include "CourseTables.h"
#include "PlayCourse.h"
#include "PlayMachine.h"
#include "TreePool.h"

class PlayLayer : public BasePlayLayer, public PlayMachine::Host {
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

    PlayLayer();
    ~PlayLayer() override;
    bool init() override;

    // BasePlayLayer
    void ReturnFromClear() override;
    bool IsFinishGame() override { return m_machine.IsFinishGame(); }
    void ResumeGame(bool retrying) override;
    bool IsPauseGame() override { return m_machine.IsPauseGame(); }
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
    int getState() const { return m_machine.state(); }
    int getScore() const { return m_machine.score(); }
    float getStickLength() const { return m_machine.stickLength(); }
    float getLongestStick() const { return m_machine.longestStick(); }
    bool isNewRecord() const { return m_machine.isNewRecord(); }
    int getBest() const { return m_machine.best(); }
    int getContinueCountdown() const { return m_machine.continueCountdown(); }
    const PlayCourse::_tPlayCourseData& getCourseEntry(int index) const { return m_course.entry(index); }
    static float getTreeWidth(int kind);
    static std::string getTreeFrameName(int kind);

    // PlayMachine::Host
    int courseLength() override { return PlayCourse::kTreeCount; }
    engine::Node* targetTree() override { return treeOfEntry(m_machine.score()); }
    bool targetSpan(float& centreX, float& width) override;
    int continueCount(bool first) override { return getContinueCnt(first); }
    bool hiddenTarget() override { return m_hiddenTarget; }
    bool invisibleStick() override { return m_invisibleStick; }
    void onCrossed() override;
    void onBeforeNextTree() override;
    void bringNextTree() override;
    void rebuild() override { initLocal(); }
    PlayMachine& machine() override { return m_machine; }

protected:
    // Fill the course from a table of rows with the shared random generator.
    void fillCourse(const CourseTables::Rows& rows);

    // The two play options; always false in the normal, hard and danger modes.
    bool m_hiddenTarget = false;
    bool m_invisibleStick = false;

private:
    engine::Node* treeOfEntry(int index) const;

    PlayMachine m_machine;
    PlayCourse m_course;
    TreePool m_pool;
};
