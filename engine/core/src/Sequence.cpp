/*
 * Runs child actions one after another on the same target. Both step, driven by elapsed seconds,
 * and update, driven by a progress fraction, produce a time slice for advance, which feeds the
 * current part and carries left-over time into the next. m_fed records the time handed out so far,
 * so update can pass on just the missing slice.
 */
#include "engine/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<RefPtr<Action>> present(std::vector<RefPtr<Action>> actions) {
    std::erase_if(actions, [](const RefPtr<Action>& a) { return !a; });
    return actions;
}
float total(const std::vector<RefPtr<Action>>& actions) {
    float sum = 0.0f;
    for (const auto& a : actions) {
        if (a) sum += a->getDuration();
    }
    return sum;
}
}  // namespace

Sequence::Sequence(std::vector<RefPtr<Action>> actions)
    : ActionInterval(total(actions)), m_parts(present(std::move(actions))) {}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions) {
    return makeRef<Sequence>(std::move(actions));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_index = 0;
    m_partStarted = false;
    m_fed = 0.0;
}

float Sequence::advance(float dt) {
    Node* target = m_target;
    // Saved before a part runs; if either value differs afterwards, m_index belongs to another run
    // and must not be moved on.
    unsigned run = m_runs;
    while (m_index < m_parts.size()) {
        Action* part = m_parts[m_index].get();
        if (!m_partStarted) {
            m_partStarted = true;
            part->startWithTarget(target);
        }
        float left = part->step(dt);
        if (m_target != target || m_runs != run) return 0.0f;  // stopped or restarted by a call-back
        if (!part->isDone()) return 0.0f;
        m_partStarted = false;
        ++m_index;
        // With parts of 1 s and 2 s, a slice of 1.5 finishes the first and leaves 0.5 for the
        // second.
        dt = left;
    }
    return dt;
}

float Sequence::step(float dt) {
    if (!m_target) return dt;
    m_elapsed += dt;
    m_fed += dt;
    return advance(dt);
}

bool Sequence::isDone() const {
    // An empty sequence is done at once.
    return m_index >= m_parts.size();
}

void Sequence::stop() {
    if (m_partStarted && m_index < m_parts.size()) m_parts[m_index]->stop();
    m_partStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!m_target) return;
    double goal = static_cast<double>(t) * m_duration;
    double delta = goal - m_fed;
    if (t >= 1.0f) delta = std::max(delta, 0.0) + 1e-5;  // make sure every part completes
    // Progress that stands still or goes back feeds nothing, as parts can't be rewound.
    if (delta <= 0.0) return;
    m_fed += delta;
    advance(static_cast<float>(delta));
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<Action>> parts;
    for (const auto& p : m_parts) parts.push_back(p->clone());
    return create(std::move(parts));
}

}  // namespace engine
