/*
 * Gets the player's rank in one ranking, from DB_Player when it is there and otherwise by a
 * request through the shared helper. Step 1 decides and sends, step 2 waits, step 3 reports
 * completion. The ways out of step 1 overwrite the step it set in advance, so step 2 is entered
 * only with a request sent.
 */
#include "OnlyRankWebAPI.h"

#include "DB_Player.h"
#include "TrindleNetHelper.h"
#include "engine/base/Log.h"

OnlyRankWebAPI::OnlyRankWebAPI(DataRankingManager::Kind kind, bool force) : m_kind(kind), m_force(force) {
    engine::logDebug("constructor OnlyRankWebAPI%d", static_cast<int>(kind));
}

void OnlyRankWebAPI::BeginChird() {
    if (m_step == 0) m_step = 1;
    SetStatus("順位(%d)を受信しています", static_cast<int>(m_kind) + 1);
}

bool OnlyRankWebAPI::UpdateChird(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    const int k = static_cast<int>(m_kind);
    switch (m_step) {
        case 1: {
            m_step = 2;
            m_time = 0.0f;
            long rank = 0;
            long score = 0;
            // Only the returned bool matters here; rank and score are needed for the call and not
            // used afterwards.
            if (DB_Player::getInstance()->GetPlayerRanking(rank, score, m_kind) && !m_force) {
                m_result = 3;
                m_step = 3;
                return false;
            }
            // A kind out of range leaves by the same path as a request that could not be sent,
            // with m_request 0.
            m_request = (k >= 0 && k <= 3)
                            ? helper->OnlyRank(k, DataRankingManager::getInstance()->GetRankingSort(m_kind))
                            : 0;
            if (m_request == 0) {
                m_step = 3;
                return false;
            }
        }
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_onlyRankInfo& info = helper->GetOnlyRankInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out OnlyRankWebAPI(%d)", k);
                m_step = 3;
            } else if (wait == Wait::Answered) {
                m_step = 3;
            }
            return false;
        }
        case 3:
            return true;
        default:
            return false;
    }
}
