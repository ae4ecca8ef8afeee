/*
 * Registers a name through TrindleNetHelper in steps: 1 sends, 2 waits for the answer, 3 is
 * finished. After a success it also repairs local data that depended on the old password, before
 * the task reports its end.
 */
#include "RegisterWebAPI.h"

#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "TrindleNetHelper.h"
#include "engine/base/Log.h"

RegisterWebAPI::RegisterWebAPI(std::string name) : m_name(std::move(name)) {
    engine::logDebug("constructor RegisterWebAPI");
}

void RegisterWebAPI::Begin() {
    // Set without a check, so Begin also restarts a finished task.
    m_step = 1;
    m_status_str = "名前を登録しています";
}

bool RegisterWebAPI::Update(float dt) {
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    switch (m_step) {
        case 1:
            m_step = 2;
            m_time = 0.0f;
            m_request = helper->Register(m_name);
            if (m_request == 0) {
                m_step = 3;
                return false;
            }
            [[fallthrough]];
        case 2: {
            const TrindleNetInterface::_registerInfo& info = helper->GetRegisterInfo();
            Wait wait = WaitAnswer(dt, info.progress, info.result);
            if (wait == Wait::TimedOut) {
                engine::logWarning("time out RegisterWebAPI");
                m_step = 3;
            } else if (wait == Wait::Answered) {
                // The helper's call-back stores the new password before it sets progress to 2, so
                // the keys below are made with it.
                if (m_result == 1) {
                    // The keys depend on the password: make those of the best results again.
                    DataPlayerManager* players = DataPlayerManager::getInstance();
                    DataRankingManager* rankings = DataRankingManager::getInstance();
                    for (int k = 0; k < 4; ++k) {
                        auto kind = static_cast<DataRankingManager::Kind>(k);
                        DataPlayer& record = players->getData(kind);
                        // Index 0 is the best result; a ranking without a result or key has
                        // nothing to renew and is not saved.
                        if (record.m_score.empty() || record.m_submitKey.empty()) continue;
                        if (!rankings->CreateSubmitKey(kind, record.m_score[0], record.m_submitKey[0])) {
                            record.m_submitKey[0].clear();  // a key of the old password is no key
                        }
                        // Saved in both cases, so an emptied key also replaces the old one on
                        // disk.
                        players->Save(kind);
                    }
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
