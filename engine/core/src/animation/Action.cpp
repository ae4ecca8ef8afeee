/*
 * Steps actions through time: a timed one turns elapsed seconds into a fraction for update, an
 * instant one calls execute once per begin. step returns the time it did not use.
 */
#include "engine/animation/Action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kRounding = 1e-6;  // seconds treated as "reached"
}

void TimedAction::begin(Node* target) {
    Action::begin(target);
    m_elapsed = 0.0;
    m_started = true;
}

float TimedAction::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    bool done = isDone();
    // Being done forces 1, so the end value is reached exactly even if the clock is a rounding
    // error short.
    float t = done || m_duration <= 0.0f ? 1.0f : static_cast<float>(m_elapsed / m_duration);
    update(std::min(t, 1.0f));
    return done ? static_cast<float>(std::max(0.0, m_elapsed - m_duration)) : 0.0f;
}

bool TimedAction::isDone() const {
    return m_elapsed + kRounding >= m_duration;
}

float TimedAction::getElapsed() const {
    return static_cast<float>(std::min<double>(m_elapsed, m_duration));
}

void InstantAction::begin(Node* target) {
    Action::begin(target);
    m_done = false;
}

float InstantAction::step(float dt) {
    if (!m_done && m_target) {
        // Set before execute, so a begin made from inside that call is not overwritten.
        m_done = true;
        execute();
    }
    return dt;
}

}  // namespace engine
