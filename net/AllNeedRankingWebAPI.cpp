/*
 * Runs the rankings one after another through a small state machine: create and start a task, poll
 * it, take over its results, drop it and move on. m_count is both the kind being run and the loop
 * counter.
 */
#include "AllNeedRankingWebAPI.h"

AllNeedRankingWebAPI::AllNeedRankingWebAPI(bool force) : m_force(force) {}

AllNeedRankingWebAPI::~AllNeedRankingWebAPI() = default;

void AllNeedRankingWebAPI::Begin() {
    m_state = 1;
}

bool AllNeedRankingWebAPI::Update(float dt) {
    switch (m_state) {
        case 1:
            m_task = std::make_unique<RankingWebAPI>(static_cast<DataRankingManager::Kind>(m_count), m_force);
            m_task->Begin();
            m_state = 2;
            return false;
        case 2:
            if (m_task->Update(dt)) {
                m_request = m_task->m_request;
                m_result = m_task->m_result;
                m_state = 3;
            }
            return false;
        case 3:
            m_task.reset();
            ++m_count;
            // After the increment, 1 to 3 start another ranking and 4 ends the run.
            m_state = m_count <= 3 ? 1 : 4;
            return false;
        case 4:
            return true;
        default:
            return false;
    }
}
