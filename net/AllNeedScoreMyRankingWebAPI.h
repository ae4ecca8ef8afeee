#pragma once
// Runs NeedScoreMyRankingWebAPI for the rankings 0, 1, 2 and 3 in turn;
// m_request and m_result are those of the last one.
//
//   AllNeedScoreMyRankingWebAPI(force)
//   Begin() / Update(dt)   as every task

#include <memory>

#include "BaseWebAPI.h"
#include "NeedScoreMyRankingWebAPI.h"

class AllNeedScoreMyRankingWebAPI : public BaseWebAPI {
public:
    explicit AllNeedScoreMyRankingWebAPI(bool force);
    ~AllNeedScoreMyRankingWebAPI() override;
    void Begin() override;
    bool Update(float dt) override;

    int32_t m_state = 0;
    int32_t m_count = 0;  // the next Kind
    bool m_force;
    std::unique_ptr<NeedScoreMyRankingWebAPI> m_task;
};
