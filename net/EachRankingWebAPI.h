#pragma once
// EachRankingWebAPI<T>: runs the task T(kind, force) for the rankings 0, 1, 2 and 3
// in turn, the next one a frame after the last has finished; m_request and
// m_result are those of the last one. T is a ranking task with a (Kind, bool)
// constructor.
//
//   EachRankingWebAPI(force)   force: passed to every T
//   Begin() / Update(dt)       as every task

#include <memory>

#include "BaseWebAPI.h"
#include "DataRankingManager.h"

template <class T>
class EachRankingWebAPI : public BaseWebAPI {
public:
    explicit EachRankingWebAPI(bool force) : m_force(force) {}

    void Begin() override { m_state = 1; }

    bool Update(float dt) override {
        switch (m_state) {
            case 1:
                m_task = std::make_unique<T>(static_cast<DataRankingManager::Kind>(m_count), m_force);
                m_task->Begin();
                m_state = 2;
                return false;
            case 2:
                if (FinishChild(*m_task, dt)) {
                    m_state = 3;
                }
                return false;
            case 3:
                m_task.reset();
                ++m_count;
                m_state = m_count <= 3 ? 1 : 4;
                return false;
            case 4:
                return true;
            default:
                return false;
        }
    }

    int32_t m_state = 0;
    int32_t m_count = 0;  // the next Kind
    bool m_force;
    std::unique_ptr<T> m_task;
};
