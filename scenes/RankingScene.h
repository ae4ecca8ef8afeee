#pragma once
// RankingScene: the player's own world standing in the four ranked kinds, one kind
// at a time with left and right arrows. From a kind with a known rank the player
// opens the world top 100 or the entries around the player: the list is refreshed
// (RankingWebAPI / MyRankingWebAPI) and then WorldRankLayer slides in with what
// the cache holds, also after a failed refresh. The back button returns to the
// title; the back key shows the exit ad.
//
//   RankingScene::scene()     the screen factory: a new scene holding the layer (no tag)
//   UpdateRanking(kind)       show the page of another kind
//   endRankingLayer()         slide the list out (the list's back button)
//   replaceScene()            leave for the title under a 0.5 s fade, once
//   updateGame(dt)            the frame step machine, every 0.016 s (states 0-8, 10)
//   getState() / getCurrentKind() / getListRequest() / getWorldRankLayer()   for the pilots and tests
//   ScoreText(score, kind)    a result as the kind shows it
//
// Tags (tag doubles as z-order; k is a kind 0-3): 0, 1 backgrounds; 2 name plate;
// 3 own-data panel; 4 player name; 5+k own score; 10+k info picture; 15+k own rank;
// 20 top-100 button; 21 around-me button; 22 no-record picture; 23+k kind title;
// 28 previous; 29 next; 30 back; 33 shade; 34 loading panel; 35 status label; 36 list.

#include <memory>
#include <string>
#include <utility>

#include "DataRankingManager.h"
#include "MyRankingWebAPI.h"
#include "RankingWebAPI.h"
#include "engine/base/RefCounted.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class WorldRankLayer;

class RankingScene : public engine::Layer {
public:
    enum {
        TAG_BG_TOP = 0,
        TAG_BG_BOTTOM = 1,
        TAG_NAME_PLATE = 2,
        TAG_MYDATA = 3,
        TAG_NAME = 4,
        TAG_SCORE = 5,  // + kind
        TAG_INFO = 10,  // + kind
        TAG_RANK = 15,  // + kind
        TAG_TOP100 = 20,
        TAG_AROUND = 21,
        TAG_NO_RECORD = 22,
        TAG_TITLE = 23,  // + kind
        TAG_PREVIOUS = 28,
        TAG_NEXT = 29,
        TAG_BACK = 30,
        TAG_SHADE = 33,
        TAG_LOADING = 34,
        TAG_STATUS = 35,
        TAG_LIST = 36,
    };
    enum ListType { LIST_TOP100 = 0, LIST_AROUND = 1 };
    using ListRequest = std::pair<int, int>;  // list type, kind

    static engine::IntrusivePtr<engine::Scene> scene();
    static std::string ScoreText(long score, int kind);

    bool init() override;
    void onEntryFinished() override;
    void UpdateRanking(int kind);
    void endRankingLayer();
    void replaceScene();
    void updateGame(float dt);

    int getState() const { return m_state; }
    int getCurrentKind() const { return m_current_kind; }
    const ListRequest& getListRequest() const { return m_request; }
    WorldRankLayer* getWorldRankLayer() const;

protected:
    ~RankingScene() override;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches);
    void pollTask(BaseWebAPI& task, float dt);
    void openList();

    int m_state = 0;
    bool m_leaving = false;
    bool m_entry_finished = false;
    ListRequest m_request{LIST_TOP100, 0};
    int m_current_kind = DataRankingManager::KIND_CHALLENGE;
    std::unique_ptr<MyRankingWebAPI> m_my_ranking;
    std::unique_ptr<RankingWebAPI> m_ranking;
};
