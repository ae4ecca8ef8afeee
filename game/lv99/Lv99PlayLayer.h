#pragma once
// Lv99PlayLayer: the Lv99 mode (mode 3): one course of 100 levels, one tree each,
// every level with rules of its own (danger alert, hidden tree, invisible stick,
// stick speed multiplier, a tree that slides while the stick grows) announced by
// signs. The level board shows level + 1. Every tenth level is a checkpoint: the
// highest ever reached is stored in the settings record, and a game starts at 0
// or at one already reached; a retry starts again from the last multiple of ten
// reached in that game. Crossing level 99 clears the mode (scored 100). The result
// of a game is the level reached, scored, saved and submitted as the normal
// game's score. The step machine, touches, sticks, overlays and scoring are the
// shared PlayMachine's; this layer gives it its tags, course, rules and signs.
// Main thread only.
//
// BasePlayLayer operations and the play (updateGame, updateStick, ScrollBg, pauseGame,
// clearGame, loadData, saveData, setScore, resultGame, appearNewRecord): MachinePlayLayer's
//   GetMode() / GetDataKind() / GetRankingKind()    3 / 3 / 3
// Own operations, in slot order
//   init(arg)                       arg points to the int start level (0, 10, ... 90); read once (another
//                                   value is read as the multiple of ten at or below it within 0 ... 90)
//   getContinueCnt(first)           1 for both
//   getBgImgName() / getBgSkyImgName()   "bg_game_1.png" / "bg_game_0.png"
//   loadTextureAtlas() / releaseTextureAtlas()   "Image/bg_game/bg_game1@2x.plist"
//   getBgImgPosY() / getBgSkyImgPosY()   467 / 216
//   createGameData()                fill the course, then bring the start level's tree on screen
// Course and rules
//   initLocal()                     build the screen and reset the game (creation and every retry)
//   setTargetData(i, kind, x)       one level's tree; i of 100 or more ignored
//   getTargetTag(kind) / releaseTargetTag(tag) / getTargetTagIndex(tag)   the tree sprite pool (MachinePlayLayer's)
//   setTargetNext()                 bring the current level's tree on screen
//   scrollX()                       scroll the course after a crossing
//   dangerAppear()                  the danger sign, the sound and two red flashes
//   stageInfoAppear() / stageInfoHidden()   raise / lower the current level's rule signs and speed plate
//   updateLv(n)                     show n on the level board (x 170, 160 or 152 by its digits)
//   checkpointAppear()              the checkpoint sign, its sound and the footer's shake
//   compLv99(a, b)                  the order of the best list (descending by level)
// The machine's hooks (PlayMachine::Host), by state: 6 the level's danger alert, multiplier and
// signs; 10 the tree may slide; 11 the slide; 18 the signs lowered; 21 the board, then the
// checkpoint or the new-record check, or the clear after level 99; 22 the next tree, the scroll,
// the danger sign back, the next level's signs; 23 its danger alert and multiplier; 36 the signs
// again after a continue; 48 the retry's start level
// Observation (read only; the autoplay player and the tests use these)
//   getLevel() / getStartLevel() / getCourseEntry(i) / machine()
//
// Node tags (tag doubles as z-order): 0-3 background, 4 start tree, 5-164 tree pool,
// 167 growing stick, 168 last stick, 169 falling player, 170 player, 171 header,
// 172 level board, 173 checkpoint sign, 174 speed plate, 175 speed label, 176 footer,
// 177 / 178 slide right / left sign, 179 hidden-tree sign, 180 invisible-stick sign,
// 182 / 183 grow button, 184-186 new-record squirrel, 187 / 188 menu button and rope,
// 189 start sign, 190 level label, 191 danger sign, 192 danger flash, 193-196 continue
// offer, 198 pause layer, 199 clear layer, 200 result layer.

#include "Lv99Course.h"
#include "MachinePlayLayer.h"

class Lv99PlayLayer : public MachinePlayLayer {
public:
    using Lv99PlayLayerTreeKind = TreePool::TreeKind;  // the kinds of PlayLayer::PlayLayerTreeKind

    enum {
        // 0-4 and 167-171: MachinePlayLayer's
        TAG_LEVEL_BOARD = 172,
        TAG_CHECKPOINT_SIGN = 173,
        TAG_SPEED_PLATE = 174,
        TAG_SPEED_LABEL = 175,
        TAG_FOOTER = 176,
        TAG_SIGN_RIGHT = 177,
        TAG_SIGN_LEFT = 178,
        TAG_SIGN_HIDDEN = 179,
        TAG_SIGN_INVISIBLE = 180,
        TAG_GROW_BUTTON = 182,
        TAG_GROW_BUTTON_ON = 183,
        TAG_NEWRECORD_TEXT = 184,
        TAG_NEWRECORD_STARE = 185,
        TAG_NEWRECORD_SQUIRREL = 186,
        TAG_MENU_BUTTON = 187,
        TAG_MENU_ROPE = 188,
        TAG_START_SIGN = 189,
        TAG_LEVEL_LABEL = 190,
        TAG_DANGER_SIGN = 191,
        TAG_DANGER_FLASH = 192,
        TAG_CONTINUE_SHADE = 193,
        TAG_CONTINUE_PANEL = 194,
        TAG_CONTINUE_YES = 195,
        TAG_CONTINUE_NO = 196,
        TAG_PAUSE_LAYER = 198,
        TAG_CLEAR_LAYER = 199,
        TAG_RESULT_LAYER = 200,
    };

    static constexpr int kGameTagLast = 196;  // children 0 ... 196 are paused with the game

    Lv99PlayLayer();
    ~Lv99PlayLayer() override;

    // BasePlayLayer
    GameScene::GameSceneMode GetMode() override;
    DataPlayerManager::DataKind GetDataKind() override;
    DataRankingManager::Kind GetRankingKind() override;

    // Own operations
    virtual bool init(void* arg);
    virtual int getContinueCnt(bool first);
    virtual const char* getBgImgName();
    virtual const char* getBgSkyImgName();
    void loadTextureAtlas() override;
    void releaseTextureAtlas() override;
    virtual float getBgImgPosY();
    virtual float getBgSkyImgPosY();
    virtual void createGameData();

    // Course and rules
    void initLocal();
    void setTargetData(unsigned int index, Lv99PlayLayerTreeKind kind, float x);
    void setTargetNext();
    void scrollX();
    void dangerAppear();
    void stageInfoAppear();
    void stageInfoHidden();
    void updateLv(int n);
    void checkpointAppear();

    // Scoring
    static int compLv99(const void* a, const void* b);

    // Observation
    int getLevel() const { return m_machine.score(); }
    int getStartLevel() const { return m_startLevel; }
    const Lv99Course::_tLv99CourseData& getCourseEntry(int index) const { return m_course.entry(index); }

    // PlayMachine::Host
    int courseLength() override { return Lv99Course::kLevelCount; }
    engine::Node* targetTree() override { return treeOfEntry(m_machine.score()); }
    bool targetSpan(float& centreX, float& width) override;
    int continueCount(bool first) override { return getContinueCnt(first); }
    bool hiddenTarget() override;
    bool invisibleStick() override;
    float stickSpeed() override { return m_speed; }
    void onStartShown() override;
    void onGrowBegin() override { m_treeMoving = true; }
    void onGrown(float dt) override;
    void onWalkBegin() override { stageInfoHidden(); }
    void onCrossed() override;
    void bringNextTree() override;
    void onNextTreeReady() override;
    void onClimbBack() override { stageInfoAppear(); }
    void onRetry() override;
    void rebuild() override { initLocal(); }

private:
    engine::Node* treeOfEntry(int index) const;
    const Lv99Course::_tLv99CourseData* current() const;
    void beginLevel();
    void lowerDangerSign();

    int m_startLevel = 0;
    Lv99Course m_course;
    bool m_danger = false;
    float m_speed = 1.0f;  // stick speed multiplier of the current level
    bool m_treeMoving = false;
};
