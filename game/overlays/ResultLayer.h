#pragma once
// ResultLayer: the end of a normal, hard, danger or Lv99 game, slid down over the
// course by the play layer (child 191). With a new best it first shows the
// new-record banner, submits the best to the world ranking behind a loading
// animation and, when the service accepts it, celebrates the rank change (old and
// new rank, a row of hopping squirrels); a failed submission offers a retry (at
// most twice) or a way on. Then the result panel: score, best, title and retry
// buttons, and the icon-ad strip once the icon page has loaded. A retry shows an
// interstitial on every second retry that finds one loaded, then restarts the
// game through the play layer. Step machine updateGame(dt) every 0.016 s; touches
// only while the touch-enabled flag is set (the owner sets it when the slide-in ends).
//
//   init()                                 load an interstitial, the result atlases, the dim layer; state 0
//   SetResultInfo(score, best, newRecord, mode)   take the figures and build the screen (state 1 or 19)
//   ShowSaveFailed()                       the notice that the record could not be saved, on the result panel
//   isSaveFailedShown()                    observation: the notice is there
//   createUpdateScoreLayer()               the new-record banner, loading/error nodes and the rank-up panel
//   createResultLayer()                    the result panel (group 30)
//   showIconAd(delay)                      slide the icon strip in when the icon page has loaded
//   updateGame(dt)                         one step (nothing while the layer is hidden)
//   replaceScene()                         sets the leave-requested flag once (nothing calls it)
//   getState() / getRetryCount()           observation for tests and the autoplay player
//
// Tags: 0 dim; group 1 (2-5, 7, 8) new-record banner; 9 loading; 10 load error;
// 11 next (error); 12 retry loading; group 13 (14-19) rank-up panel; 20 next
// (rank-up); 21-28 squirrels; group 30 (31-42) result panel, 42 the notice that the
// record could not be saved.

#include <memory>

#include "GameScene.h"
#include "SubmitScoreWebAPI.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

class ResultLayer : public engine::Layer {
public:
    enum {
        TAG_DIM = 0,
        TAG_NEWRECORD_GROUP = 1,
        TAG_LOADING = 9,
        TAG_LOAD_ERROR = 10,
        TAG_ERROR_NEXT = 11,
        TAG_RETRY_LOADING = 12,
        TAG_RANKUP_GROUP = 13,
        TAG_NEW_RANK = 19,
        TAG_OLD_RANK = 18,
        TAG_RANKUP_NEXT = 20,
        TAG_SQUIRREL_FIRST = 21,
        TAG_RESULT_GROUP = 30,
        TAG_SCORE = 36,
        TAG_BEST = 38,
        TAG_TITLE_BUTTON = 39,
        TAG_RETRY_BUTTON = 40,
        TAG_ICON_STRIP = 41,
        TAG_SAVE_FAILED = 42,
    };

    ResultLayer() = default;
    ~ResultLayer() override;
    bool init() override;
    void SetResultInfo(int score, int best, bool newRecord, GameScene::GameSceneMode mode);
    void ShowSaveFailed();
    bool isSaveFailedShown() const;
    void createUpdateScoreLayer();
    void createResultLayer();
    void showIconAd(float delay);
    void updateGame(float dt);
    void replaceScene();
    int getState() const { return m_state; }
    int getRetryCount() const { return m_retryCount; }

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void startParade();
    void startRetreat();
    DataRankingManager::Kind rankingKind() const;

    bool m_leaveRequested = false;
    float m_timer = 0.0f;  // seconds
    int m_retryCount = 0;
    int m_state = 0;
    int m_score = 0;
    int m_best = 0;
    GameScene::GameSceneMode m_mode = GameScene::GAME_SCENE_MODE_NORMAL;
    bool m_newRecord = false;
    std::unique_ptr<SubmitScoreWebAPI> m_submit;
};
