#pragma once
// ChallangePlayLayer: the challenge match (mode 13) against a computer opponent.
// The player crosses up to 50 trees of the season's hand-made course with the
// stick; the opponent's final score was drawn before the match, and its counter
// keeps pace with the player's until the player passes it, when the opponent's
// marker drops out. A fall or the 50th tree ends the match with the challenge
// result (ChallangeResultLayer, child 192). The turn itself (stick, growth, kick,
// walk, landing test, scroll, fall) is run by the shared PlayMachine from this
// layer's own step machine updateGame(dt); no pause, no continue. Main thread only.
//
// BasePlayLayer operations
//   IsFinishGame()                true in state 36; IsPauseGame() never
//   RetryGame(delay)              the next match: sets the next-match request, resumes, state 35
//   ReturnTitle()                 resumes, stops the sound effects, state 35
//   ResumeGame / ReturnFromClear  nothing
//   GetMode() / GetDataKind() / GetRankingKind()   13 / 13 / 4
// Own operations
//   init(arg)                     arg: the match record (_tPlayLayerArg), copied; false for null
//   getBgImgName() / getBgSkyImgName() / getBgImgPosY() / getBgSkyImgPosY()   by season
//   loadTextureAtlas() / releaseTextureAtlas()      "Image/bg_game/bg_game%d@2x.plist", n = season + 3
//   initLocal()                   build the screen and reset the match
//   createGameData()              the season's course, then the first tree
//   setTargetData(i, kind, x)     one course record; i of 50 or more ignored
//   getTargetTag(kind) / releaseTargetTag(tag) / getTargetTagIndex(tag)   the tree pool
//   setTargetNext()               place the tree of the target index (t = 0 at its x, else waiting right)
//   scrollX()                     scroll the field after a crossing
//   ScrollBg(dx) / updateStick()  the background drift, the sticks
//   isDrop(x)                     true when x misses the tree of the target index
//   resultGame()                  pause and slide the challenge result in
//   updateGame(dt)                one step (every frame)
//   displayTargetStart()          nothing
// Observation (read only; the autoplay player and the tests)
//   getState() / getTargetIndex() / getOpponentScore() / getSeason() / getPlayCount()
//   getStickLength() / getLongestStick() / getCourseEntry(i) / getMatch()
//   getResultLayer()              the challenge result (child 192) once the match has ended, else null
//
// Node tags (tag doubles as z-order): 0, 1 sky; 2, 3 ground; 4 start tree; 5-164 tree
// pool; 167 stick; 168 last stick; 169 falling player; 170 player; 171 header; 172,
// 173 info panels (player, opponent); 175 opponent-out overlay; 176, 177 counters;
// 179, 180 names; 182 versus badge; 183, 184 markers; 186 season footer; 187, 188
// stick button and its pressed look; 191 start sign; 192 the challenge result.

#include <string>

#include "BasePlayLayer.h"
#include "PlayCourse.h"
#include "PlayMachine.h"
#include "TreePool.h"
#include "engine/animation/Action.h"
#include "engine/base/Random.h"
#include "engine/input/Touch.h"

class ChallangeResultLayer;

class ChallangePlayLayer : public BasePlayLayer, public PlayMachine::Host {
public:
    // The match record, handed in by the announcement through the game scene.
    struct _tPlayLayerArg {
        int m_opponentScore = 0;  // the score the opponent reaches in this match
        int m_opponentType = 0;   // 0 ... 3: the opponent table's column and the season
        std::string m_playerName;
        int m_playerPoint = 0;  // the player's challenge points before the match
        std::string m_opponentName;
        int m_opponentPoint = 0;
        // The match's seed: the announcement drew the opponent's type and score from a generator
        // seeded with it, and the course continues that generator. Without one the layer takes a
        // fresh seed for its course.
        bool m_hasSeed = false;
        uint32_t m_seed = 0;
    };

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
        TAG_INFO_PLAYER = 172,
        TAG_INFO_OPPONENT = 173,
        TAG_OPPONENT_OUT = 175,
        TAG_COUNTER_PLAYER = 176,
        TAG_COUNTER_OPPONENT = 177,
        TAG_NAME_PLAYER = 179,
        TAG_NAME_OPPONENT = 180,
        TAG_VS = 182,
        TAG_MARKER_PLAYER = 183,
        TAG_MARKER_OPPONENT = 184,
        TAG_FOOTER = 186,
        TAG_STICK_BUTTON = 187,
        TAG_STICK_BUTTON_ON = 188,
        TAG_START_SIGN = 191,
        TAG_RESULT_LAYER = 192,
    };

    ChallangePlayLayer();
    ~ChallangePlayLayer() override;
    virtual bool init(void* arg);

    // BasePlayLayer
    void ReturnFromClear() override {}
    bool IsFinishGame() override { return m_state == 36; }
    void ResumeGame(bool) override {}
    bool IsPauseGame() override { return false; }
    void ReturnTitle() override;
    void RetryGame(float delay) override;
    GameScene::GameSceneMode GetMode() override { return GameScene::GAME_SCENE_MODE_CHALLANGE; }
    DataPlayerManager::DataKind GetDataKind() override { return DataPlayerManager::DATA_KIND_CHALLENGE; }
    DataRankingManager::Kind GetRankingKind() override { return DataRankingManager::KIND_CHALLENGE; }

    // Own virtual operations
    virtual const char* getBgImgName();
    virtual const char* getBgSkyImgName();
    virtual float getBgImgPosY();
    virtual float getBgSkyImgPosY();
    virtual void releaseTextureAtlas();
    virtual void loadTextureAtlas();

    void initLocal();
    void createGameData();
    void setTargetData(unsigned int index, int kind, float x);
    unsigned int getTargetTag(int kind);
    void releaseTargetTag(int tag);
    int getTargetTagIndex(int tag);
    void setTargetNext();
    void scrollX();
    void ScrollBg(float dx);
    void updateStick();
    bool isDrop(float x);
    void resultGame();
    void updateGame(float dt);
    void displayTargetStart() {}

    // Observation
    int getState() const { return m_state; }
    int getTargetIndex() const { return static_cast<int>(m_targetIndex); }
    int getOpponentScore() const { return m_arg.m_opponentScore; }
    int getSeason() const { return m_season; }
    long long getPlayCount() const { return m_playCount; }
    float getStickLength() const { return m_machine.stickLength(); }
    float getLongestStick() const { return m_machine.longestStick(); }
    const PlayCourse::_tPlayCourseData& getCourseEntry(int index) const { return m_course.entry(index); }
    const _tPlayLayerArg& getMatch() const { return m_arg; }
    ChallangeResultLayer* getResultLayer() const;

    // PlayMachine::Host (the machine's own step machine is not run here; only its turn steps)
    int courseLength() override { return PlayCourse::kTreeCount; }
    engine::Node* targetTree() override { return treeOfEntry(static_cast<int>(m_targetIndex)); }
    bool targetSpan(float& centreX, float& width) override;
    int continueCount(bool) override { return 0; }
    void onCrossed() override {}
    void bringNextTree() override;
    void rebuild() override { initLocal(); }
    PlayMachine& machine() override { return m_machine; }

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void onTouchesEnded();
    engine::Node* treeOfEntry(int index) const;
    void setCounter(int tag, int value);
    void dropOpponentMarker();

    _tPlayLayerArg m_arg;
    int m_season = 0;           // 0 spring, 1 summer, 2 evening, 3 winter
    long long m_playCount = 0;  // matches started
    float m_timer = 0.0f;       // seconds
    int m_state = 0;
    PlayCourse m_course;
    engine::Random m_random;  // the match's own generator (the course)
    TreePool m_pool;
    unsigned int m_targetIndex = 0;  // trees crossed: the player's score
    bool m_touchLock = false;

    PlayMachine m_machine;
    // Run again each crossing.
    engine::IntrusivePtr<engine::Action> m_markerAnim[2];
    engine::IntrusivePtr<engine::Action> m_opponentDrop;
};
