#pragma once
// Runs RankingWebAPI for the rankings 0, 1, 2 and 3 in turn, one frame apart;
// m_request and m_result are those of the last one.
//
//   AllNeedRankingWebAPI(force)   force: download even fresh lists
//   Begin() / Update(dt)          as every task

#include <memory>

#include "BaseWebAPI.h"
#include "RankingWebAPI.h"

class AllNeedRankingWebAPI : public BaseWebAPI {
public:
    explicit AllNeedRankingWebAPI(bool force);
    ~AllNeedRankingWebAPI() override;
    void Begin() override;
    bool Update(float dt) override;

    int32_t m_state = 0;
    int32_t m_count = 0;  // the next Kind
    bool m_force;
    std::unique_ptr<RankingWebAPI> m_task;
};
