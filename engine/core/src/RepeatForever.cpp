/*
 * Starts its inner action again whenever it ends and gives the leftover time to the next round, so
 * step() hands no time back while it has a target.
 */
#include "engine/RepeatForever.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
    if (!action) return nullptr;
    return makeRef<RepeatForever>(std::move(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

float RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target) return dt;
    unsigned run = m_runs;
    bool timeless = !(m_inner->getDuration() > 0.0f);
    for (;;) {
        float left = m_inner->step(dt);
        // A call-back in the inner action may have stopped or restarted this one; going on would
        // step the inner action for a run that is over.
        if (m_target != target || m_runs != run) return 0.0f;
        if (!m_inner->isDone()) return 0.0f;
        // Restarted even with no time left, so the next frame begins inside a fresh round.
        m_inner->startWithTarget(target);
        if (m_target != target || m_runs != run) return 0.0f;
        // A round that takes no time would loop without end: one round a frame.
        if (timeless || left <= 0.0f) return 0.0f;
        dt = left;
    }
}

void RepeatForever::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

RefPtr<Action> RepeatForever::clone() const {
    return create(m_inner->clone());
}

}  // namespace engine
