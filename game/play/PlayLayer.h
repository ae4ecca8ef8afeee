#pragma once
// PlayLayer: the normal game (mode 0), and the base of the hard and danger games.
// A course of 50 trees crossed one by one with a stick: hold the grow button, the
// stick grows at 140 units per second; on release it tips over and the player
// walks it for 1.0 s; the tip on the next tree scores one, anywhere else is a fall.
// Everything runs in the shared step machine (PlayMachine), stepped by
// updateGame(dt) on an int state and moved on by touches and by the ends of
// actions; this layer gives it the normal game's tags, course and steps. Main thread only.
//
// BasePlayLayer operations and the play (updateGame, updateStick, ScrollBg, pauseGame,
// clearGame, loadData, saveData, setScore, resultGame, appearNewRecord): MachinePlayLayer's
//   GetMode() / GetDataKind() / GetRankingKind()    0 / 0 / 0 here
// Operations the variants override
//   getContinueCnt(first)        trees before the first continue offer (true) / after each offer (false)
//   getBgImgName() / getBgSkyImgName() / getBgImgPosY() / getBgSkyImgPosY()   the background
//   releaseTextureAtlas() / loadTextureAtlas()      the background atlas
//   createGameData()             fill the course table, then setTargetNext() for tree 0
// Course and screen
//   initLocal()                  build the game screen and reset the game (creation and every retry)
//   setTargetData(i, kind, x)    one course entry; i above 49 ignored
//   getTargetTag(kind) / releaseTargetTag(tag) / getTargetTagIndex(tag)   the tree sprite pool (MachinePlayLayer's)
//   setTargetNext()              bring the tree of course entry `score` on screen
//   scrollX()                    scroll the course after a crossing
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

#include "CourseTables.h"
#include "PlayCourse.h"
#include "MachinePlayLayer.h"

class PlayLayer : public MachinePlayLayer {
public:
    using PlayLayerTreeKind = TreePool::TreeKind;  // 0 ... 14 "tree01.png" ... "tree15.png", 15 "tree_end.png"

    // Tags of the play layer's nodes.
    enum {
        // 0-4 and 167-171: MachinePlayLayer's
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
    GameScene::GameSceneMode GetMode() override;
    DataPlayerManager::DataKind GetDataKind() override;
    DataRankingManager::Kind GetRankingKind() override;

    // Overridden by the variants
    virtual int getContinueCnt(bool first);
    virtual const char* getBgImgName();
    virtual const char* getBgSkyImgName();
    virtual float getBgImgPosY();
    virtual float getBgSkyImgPosY();
    void releaseTextureAtlas() override;
    void loadTextureAtlas() override;
    virtual void createGameData();

    // Course and screen
    void initLocal();
    void setTargetData(unsigned int index, PlayLayerTreeKind kind, float x);
    void setTargetNext();
    void scrollX();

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

protected:
    // A new game: fill the course from a table of rows with the game's own generator.
    void fillCourse(const CourseTables::Rows& rows);

    // The two play options; always false in the normal, hard and danger modes.
    bool m_hiddenTarget = false;
    bool m_invisibleStick = false;

private:
    engine::Node* treeOfEntry(int index) const;

    PlayCourse m_course;
};
