#pragma once
// A polled ranking task. A screen creates one, calls Begin() once, then Update(dt)
// every frame until it returns true, reads m_request and m_result, and deletes it.
// Each task object runs once. Main thread only.
//
//   Begin()          start the task (call once, before the first Update)
//   Update(dt)       advance by dt seconds; true when finished (and on every later call)
//   m_request        1 the service operation was queued, 0 not queued or not started
//   m_result         0 no answer (not sent, or timed out), 1 success, 2 failure, 3 nothing to do
//   m_status_str     the status text shared by every task, shown by screens while a task runs
//
// A task counts as successful when m_request is not 0 and m_result is 1.

#include <cstdint>
#include <string>

class BaseWebAPI {
public:
    virtual ~BaseWebAPI() = default;
    virtual void Begin() = 0;
    virtual bool Update(float dt) = 0;

    bool IsSucceeded() const { return m_request != 0 && m_result == 1; }

    int32_t m_request = 0;
    int32_t m_result = 0;
    float m_time = 0.0f;      // seconds waited for the answer
    float m_timeout = 20.0f;  // seconds after which the task stops waiting

    static std::string m_status_str;

protected:
    enum class Wait { Waiting, TimedOut, Answered };

    // The shared waiting step: adds dt to m_time; TimedOut once m_time exceeds
    // m_timeout (the caller logs its line), else Answered (m_result := result) when
    // progress is 2, else Waiting.
    Wait WaitAnswer(float dt, int32_t progress, int32_t result);

    // One step of a task this one runs inside itself; once that task has finished,
    // its m_request and m_result become this task's and the answer is true.
    bool FinishChild(BaseWebAPI& child, float dt);

    // m_status_str := format with %d replaced by number.
    static void SetStatus(const char* format, int number);
};
