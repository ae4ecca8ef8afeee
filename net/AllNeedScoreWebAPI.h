#pragma once
// For the rankings 0, 1, 2 and 3 in turn: submit the pending best result; when
// there was nothing to submit (m_result 3), ask the own rank instead (a
// successful submission already carried it). m_request and m_result are those of
// the last task run.
//
//   AllNeedScoreWebAPI(force)   force: submit every best result and ask every rank again
//   Begin() / Update(dt)        as every task

#include <memory>

#include "BaseWebAPI.h"
#include "OnlyRankWebAPI.h"
#include "SubmitScoreWebAPI.h"

class AllNeedScoreWebAPI : public BaseWebAPI {
public:
    explicit AllNeedScoreWebAPI(bool force);
    ~AllNeedScoreWebAPI() override;
    void Begin() override;
    bool Update(float dt) override;

    int32_t m_state = 0;
    int32_t m_count = 0;  // the next Kind
    bool m_force;
    std::unique_ptr<SubmitScoreWebAPI> m_submit;
    std::unique_ptr<OnlyRankWebAPI> m_onlyRank;
};
