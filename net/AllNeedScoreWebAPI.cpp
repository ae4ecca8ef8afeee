/*
 * Walks the rankings with up to two child tasks each, a submission and then possibly a rank query,
 * starting or polling at most one child per Update. The outcome of the submission picks the path,
 * and m_count carries the current kind from one round to the next.
 */
#include "AllNeedScoreWebAPI.h"

AllNeedScoreWebAPI::AllNeedScoreWebAPI(bool force) : m_force(force) {}

AllNeedScoreWebAPI::~AllNeedScoreWebAPI() = default;

void AllNeedScoreWebAPI::Begin() {
    m_state = 1;
}

bool AllNeedScoreWebAPI::Update(float dt) {
    const auto kind = static_cast<DataRankingManager::Kind>(m_count);
    switch (m_state) {
        case 1:
            m_submit = std::make_unique<SubmitScoreWebAPI>(kind, m_force);
            m_submit->Begin();
            m_state = 2;
            return false;
        case 2:
            if (FinishChild(*m_submit, dt)) {
                // FinishChild has just copied the child's result here. Success, failure and
                // timeout all skip the rank query.
                m_state = m_result == 3 ? 3 : 5;  // 3: nothing to submit, ask the rank
            }
            return false;
        case 3:
            m_onlyRank = std::make_unique<OnlyRankWebAPI>(kind, m_force);
            m_onlyRank->Begin();
            m_state = 4;
            return false;
        case 4:
            if (FinishChild(*m_onlyRank, dt)) {
                m_state = 5;
            }
            return false;
        case 5:
            m_submit.reset();
            // Still null when the query was skipped; reset() then does nothing.
            m_onlyRank.reset();
            ++m_count;
            m_state = m_count <= 3 ? 1 : 6;
            return false;
        case 6:
            return true;
        default:
            return false;
    }
}
