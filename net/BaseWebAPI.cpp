/*
 * Shared helpers for polled tasks: timing the wait for an answer, formatting the common status
 * text and passing a child's results up.
 */
#include "BaseWebAPI.h"

#include <cstdio>

std::string BaseWebAPI::m_status_str = "待機中";

BaseWebAPI::Wait BaseWebAPI::WaitAnswer(float dt, int32_t progress, int32_t result) {
    m_time += dt;
    // Checked before the answer, so one arriving in the frame that passes the limit is dropped and
    // m_result stays unchanged.
    if (m_time > m_timeout) return Wait::TimedOut;
    if (progress != 2) return Wait::Waiting;
    m_result = result;
    return Wait::Answered;
}

void BaseWebAPI::SetStatus(const char* format, int number) {
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    m_status_str = text;
}

bool BaseWebAPI::FinishChild(BaseWebAPI& child, float dt) {
    if (!child.Update(dt)) return false;
    m_request = child.m_request;
    m_result = child.m_result;
    return true;
}
