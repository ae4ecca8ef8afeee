/*
 * Sends the best result of one ranking in steps: 1 decides and sends, 2 polls the helper's score
 * record, 3 is finished. An accepted score clears the pending flag, marks the cached lists stale
 * and then lets PlayProofSender go on. Step 3 is reported as true one call after the outcome.
 */
#include "SubmitScoreWebAPI.h"

#include <string>

#include "DB_MyRanking.h"
#include "DB_Ranking.h"
#include "PlayProofSender.h"
#include "TrindleNetHelper.h"
#include "engine/base/Log.h"

SubmitScoreWebAPI::SubmitScoreWebAPI(DataRankingManager::Kind kind, bool force)
    : m_kind(kind), m_force(force) {
    engine::logDebug("constructor SubmitScoreWebAPI%d force = %d", static_cast<int>(kind), force ? 1 : 0);
}

void SubmitScoreWebAPI::BeginChird() {
    // A second begin does not send again, because the step has left 0.
    if (m_step == 0) m_step = 1;
}

bool SubmitScoreWebAPI::UpdateChird(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    DataRankingManager* manager = DataRankingManager::getInstance();
    const int k = static_cast<int>(m_kind);
    switch (m_step) {
        case 1: {
            if (k < 0 || k > 3) {
                m_step = 3;
                return false;
            }
            // Force sends even with nothing pending, as after a new registration, where the new
            // account holds no scores yet.
            if (manager->getData(m_kind).m_submitPending == 0 && !m_force) {
                m_result = 3;
                m_step = 3;
                PlayProofSender::getInstance()->AfterSubmission(k);  // a proof that could not go before
                return false;
            }
            m_time = 0.0f;
            m_step = 2;
            long score = 0;
            std::string key;
            manager->GetSubmitScore(m_kind, score, key);
            m_request = helper->SubmitScore(score, k, key, manager->GetRankingSort(m_kind));
            // Refused, for example for an empty key, a missing account or a submission still
            // queued; the pending flag stays, so a later task can try again.
            if (m_request == 0) {
                m_step = 3;
                return false;
            }
            SetStatus("ベストスコア(%d)を送信しています", k + 1);
        }
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_scoreInfo& info = helper->GetScoreInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out SubmitScoreWebAPI(%d)", k);
                m_step = 3;
            } else if (wait == Wait::Answered) {
                // After a failure or time-out the pending flag is untouched and the score is still
                // due.
                if (m_result == 1) {
                    manager->getData(m_kind).m_submitPending = 0;
                    manager->Save(m_kind);
                    // The stale mark makes the next unforced RankingWebAPI download even when its
                    // list is younger than 1800 seconds.
                    DB_Ranking::getInstance()->SetNeedLoadRanking(true, m_kind);
                    DB_MyRanking::getInstance()->SetNeedLoadRanking(true, m_kind);
                    // Comes after the flag is cleared and saved, once the service holds the score.
                    PlayProofSender::getInstance()->AfterSubmission(k);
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
