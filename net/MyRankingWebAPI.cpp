/*
 * Fetches the list around the player, or ends early when the cached one will do. Step 1 decides
 * and sends, step 2 watches the helper's progress, and step 3 reports completion, so the caller
 * sees an ending one update after it was reached.
 */
#include "MyRankingWebAPI.h"

#include "DB_MyRanking.h"
#include "TrindleNetHelper.h"
#include "engine/base/Log.h"

MyRankingWebAPI::MyRankingWebAPI(DataRankingManager::Kind kind, bool force) : m_kind(kind), m_force(force) {
    engine::logDebug("constructor MyRankingWebAPI%d force = %d", static_cast<int>(kind), force ? 1 : 0);
}

void MyRankingWebAPI::BeginChird() {
    if (m_step == 0) m_step = 1;
}

bool MyRankingWebAPI::UpdateChird(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    const int k = static_cast<int>(m_kind);
    switch (m_step) {
        case 1: {
            // Checked first, because both the cache and the helper are asked by kind.
            if (k < 0 || k > 3) {
                m_step = 3;
                return false;
            }
            DB_MyRanking* cache = DB_MyRanking::getInstance();
            if (cache->IsLoadRanking(m_kind) && !cache->GetNeedLoadRanking(m_kind) && !m_force) {
                m_result = 3;
                m_step = 3;
                return false;
            }
            m_step = 2;
            // Reset right before sending, so that the wait is measured from the request.
            m_time = 0.0f;
            m_request = helper->MyRanking(k, DataRankingManager::getInstance()->GetRankingSort(m_kind));
            if (m_request == 0) {
                m_step = 3;
                return false;
            }
            // Kinds count from 0 but are shown from 1: kind 2 reads as 3.
            SetStatus("My100ランキング(%d)を取得しています", k + 1);
        }
            // The wait begins in the same update as the request.
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_rankingInfo& info = helper->GetMyRankingInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out MyRankingWebAPI(%d)", k);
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
