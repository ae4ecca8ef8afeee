/*
 * Runs an inner action a set number of times in a row. Time arrives as seconds through step(), or
 * as progress through update() when another action drives this one; both lead to advance(), which
 * carries the leftover of one round into the next.
 */
#include "engine/Repeat.h"

#include <algorithm>

namespace engine {

Repeat::Repeat(RefPtr<Action> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0.0f),
      m_inner(std::move(action)),
      m_times(m_inner ? times : 0) {}

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, unsigned times) {
    if (!action) return nullptr;
    return makeRef<Repeat>(std::move(action), times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_count = 0;
    m_innerStarted = false;
    m_fed = 0.0;
}

float Repeat::advance(float dt) {
    Node* target = m_target;
    unsigned run = m_runs;
    while (m_count < m_times) {
        if (!m_innerStarted) {
            m_innerStarted = true;
            m_inner->startWithTarget(target);
        }
        float left = m_inner->step(dt);
        // The inner step can run call-backs that stop or restart this action. A changed target or
        // run number ends the loop before it disturbs the new state.
        if (m_target != target || m_runs != run) return 0.0f;
        if (!m_inner->isDone()) return 0.0f;
        m_innerStarted = false;
        ++m_count;
        dt = left;
    }
    return dt;
}

float Repeat::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    m_fed += dt;
    return advance(dt);
}

bool Repeat::isDone() const {
    return m_count >= m_times;
}

void Repeat::stop() {
    if (m_innerStarted) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!m_target) return;
    // Turns progress into seconds not yet fed: with a duration of 2 s, t = 0.5 and 0.6 s fed, 0.4
    // s goes in.
    double delta = static_cast<double>(t) * m_duration - m_fed;
    // The small extra at the end lets the last round finish despite rounding.
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;
    if (delta <= 0.0) return;
    m_fed += delta;
    advance(static_cast<float>(delta));
}

RefPtr<Action> Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

}  // namespace engine
