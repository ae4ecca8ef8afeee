/*
 * Moves a node by a fixed offset from where it stands at the start. Each update counts from
 * m_start, so rounding does not build up over the frames.
 */
#include "engine/MoveBy.h"

#include "engine/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return makeRef<MoveBy>(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

RefPtr<Action> MoveBy::clone() const {
    return create(m_duration, m_delta);
}

}  // namespace engine
