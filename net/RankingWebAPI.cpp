/*
 * Runs the download of one ranking list as a small step machine that UpdateChird advances: step 1
 * decides whether to send, step 2 polls the shared record of TrindleNetHelper, step 3 is finished.
 * Skips, refusals, time-outs and answers lead to step 3 with false, so the caller sees true one
 * call later.
 */
#include "RankingWebAPI.h"

#include "DB_Ranking.h"
#include "TrindleNetHelper.h"
#include "WallClock.h"
#include "engine/base/Log.h"

RankingWebAPI::RankingWebAPI(DataRankingManager::Kind kind, bool force) : m_kind(kind), m_force(force) {
    engine::logDebug("constructor RankingWebAPI%d force = %d", static_cast<int>(kind), force ? 1 : 0);
}

void RankingWebAPI::BeginChird() {
    // Arms the task from step 0 alone, so a repeated begin restarts neither a running nor a
    // finished one.
    if (m_step == 0) m_step = 1;
}

bool RankingWebAPI::UpdateChird(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    const int k = static_cast<int>(m_kind);
    switch (m_step) {
        case 1: {
            if (k < 0 || k > 3) {
                m_step = 3;
                return false;
            }
            DataRankingManager* manager = DataRankingManager::getInstance();
            DB_Ranking* cache = DB_Ranking::getInstance();
            // A list fetched at second 10000 is still fresh at 11800 (age 1800) and is downloaded
            // again from 11801.
            const int64_t age = WallClock::Now() - manager->getData(m_kind).m_rankingTime;
            if (age <= kFreshSeconds && cache->IsLoadRanking(m_kind) && !cache->GetNeedLoadRanking(m_kind) &&
                !m_force) {
                m_result = 3;
                m_step = 3;
                return false;
            }
            m_step = 2;
            m_time = 0.0f;
            m_request = helper->Ranking(k, manager->GetRankingSort(m_kind));
            // Refused, for example while another kind's list is queued: the helper has one record
            // for all kinds.
            if (m_request == 0) {
                m_step = 3;
                return false;
            }
            SetStatus("TOP100ランキング(%d)を取得しています", k + 1);
        }
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_rankingInfo& info = helper->GetRankingInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out RankingWebAPI(%d)", k);
                m_step = 3;
            } else if (wait == Wait::Answered) {
                // A failure leaves the old time, so it cannot make the list look newly fetched.
                if (m_result == 1) {
                    DataRankingManager* manager = DataRankingManager::getInstance();
                    manager->getData(m_kind).m_rankingTime = WallClock::Now();
                    manager->Save(m_kind);
                }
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
