/*
 * Turns a node by a fixed angle from the rotation it has at the start. Each update counts from
 * m_start, so rounding does not build up.
 */
#include "engine/RotateBy.h"

#include "engine/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return makeRef<RotateBy>(duration, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RefPtr<Action> RotateBy::clone() const {
    return create(m_duration, m_delta);
}

}  // namespace engine
