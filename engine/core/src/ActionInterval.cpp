/*
 * Turns elapsed seconds into progress from 0 to 1 for update(), and reports the time left over
 * once the duration is reached.
 */
#include "engine/ActionInterval.h"

#include <algorithm>

namespace engine {

namespace {
// Without this slack, a sum of float steps could stop just short of the duration and cost one more
// frame.
constexpr double kRounding = 1e-6;  // seconds treated as "reached"
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0.0;
    m_started = true;
}

float ActionInterval::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    bool done = isDone();
    float t = done || m_duration <= 0.0f ? 1.0f : static_cast<float>(m_elapsed / m_duration);
    update(std::min(t, 1.0f));
    // With a duration of 1 s and 1.2 s elapsed, 0.2 s goes back to the caller.
    return done ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kRounding >= m_duration;
}

float ActionInterval::getElapsed() const {
    return static_cast<float>(std::min<double>(m_elapsed, m_duration));
}

}  // namespace engine
