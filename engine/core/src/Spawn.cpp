/*
 * Runs child actions side by side on the same target, with the longest one setting the duration.
 * step turns elapsed time into a fraction for update, which feeds the same time slice to the parts
 * not yet done; m_fed holds the time already given out. The action ends when the parts report
 * done, not when the clock runs out.
 */
#include "engine/Spawn.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<RefPtr<Action>> present(std::vector<RefPtr<Action>> actions) {
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    return actions;
}
float longest(const std::vector<RefPtr<Action>>& actions) {
    float m = 0.0f;
    for (const auto& a : actions) {
        if (a) m = std::max(m, a->getDuration());
    }
    return m;
}
}  // namespace

Spawn::Spawn(std::vector<RefPtr<Action>> actions)
    : ActionInterval(longest(actions)), m_parts(present(std::move(actions))) {}

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<Action>> actions) {
    return makeRef<Spawn>(std::move(actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_fed = 0.0;
    unsigned run = m_runs;
    for (auto& p : m_parts) {
        p->startWithTarget(target);
        // Starting a part may stop or restart this action, and the remaining parts then belong to
        // another run.
        if (m_runs != run || m_target != target) return;
    }
}

float Spawn::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    // A zero duration counts as full progress, which avoids a division by zero.
    update(m_duration > 0.0f ? static_cast<float>(std::min(1.0, m_elapsed / m_duration)) : 1.0f);
    if (!isDone()) return 0.0f;
    // Hands back the time past the end: a 2 s duration with 2.3 s elapsed returns 0.3.
    return static_cast<float>(std::max(0.0, m_elapsed - m_duration));
}

bool Spawn::isDone() const {
    for (const auto& p : m_parts) {
        if (!p->isDone()) return false;
    }
    return true;
}

void Spawn::stop() {
    for (auto& p : m_parts) {
        if (p->getTarget()) p->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!m_target) return;
    double goal = static_cast<double>(t) * m_duration;
    double delta = goal - m_fed;
    // The small extra slice keeps rounding from leaving the longest part just short of its end.
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;
    if (delta <= 0.0) return;
    m_fed += delta;
    Node* target = m_target;
    unsigned run = m_runs;
    for (auto& p : m_parts) {
        if (p->isDone()) continue;
        p->step(static_cast<float>(delta));
        if (m_target != target || m_runs != run) return;
    }
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<Action>> parts;
    for (const auto& p : m_parts) parts.push_back(p->clone());
    return create(std::move(parts));
}

}  // namespace engine
