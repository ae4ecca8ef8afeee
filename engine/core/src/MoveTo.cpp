/*
 * Moves a node in a straight line from where it stands at the start to a fixed position, which it
 * reaches at t = 1 whatever the starting point.
 */
#include "engine/MoveTo.h"

#include "engine/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return makeRef<MoveTo>(duration, position);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

RefPtr<Action> MoveTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
