/*
 * Chains two child tasks: states 1 and 2 start and run the submission, 3 and 4 the download, 5
 * reports the end.
 */
#include "NeedScoreMyRankingWebAPI.h"

NeedScoreMyRankingWebAPI::NeedScoreMyRankingWebAPI(DataRankingManager::Kind kind, bool force)
    : m_kind(kind), m_force(force), m_submit(kind, force), m_myRanking(kind, force) {}

void NeedScoreMyRankingWebAPI::Begin() {
    m_state = 1;
}

bool NeedScoreMyRankingWebAPI::Update(float dt) {
    switch (m_state) {
        case 1:
            m_submit.Begin();
            m_state = 2;
            return false;
        case 2:
            if (FinishChild(m_submit, dt)) {
                // Result 3 is tested apart from m_request because the submission task sends
                // nothing when none is pending. Another outcome, such as result 2, goes from state
                // 2 straight to 5.
                const bool submitted = m_request != 0 && m_result == 1;
                m_state = (submitted || m_result == 3) ? 3 : 5;
            }
            return false;
        case 3:
            m_myRanking.Begin();
            m_state = 4;
            return false;
        case 4:
            if (FinishChild(m_myRanking, dt)) {
                m_state = 5;
            }
            return false;
        case 5:
            return true;
        default:
            return false;
    }
}
