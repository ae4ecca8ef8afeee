#pragma once
// Submits the pending best result of one ranking, then (when that succeeded or
// had nothing to submit) downloads the list around the player. A failed
// submission skips the download. m_request and m_result are those of the last
// task run.
//
//   NeedScoreMyRankingWebAPI(kind, force)   kind 0 to 3
//   Begin() / Update(dt)                    as every task

#include "BaseWebAPI.h"
#include "MyRankingWebAPI.h"
#include "SubmitScoreWebAPI.h"

class NeedScoreMyRankingWebAPI : public BaseWebAPI {
public:
    NeedScoreMyRankingWebAPI(DataRankingManager::Kind kind, bool force);
    void Begin() override;
    bool Update(float dt) override;

    int32_t m_state = 0;
    DataRankingManager::Kind m_kind;
    bool m_force;
    SubmitScoreWebAPI m_submit;
    MyRankingWebAPI m_myRanking;
};
