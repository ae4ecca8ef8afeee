/*
 * Moves a node's x and y scale in a straight line from their values at start to fixed end values.
 */
#include "engine/ScaleTo.h"

#include "engine/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeRef<ScaleTo>(duration, scale, scale);
}
RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return makeRef<ScaleTo>(duration, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Worked out from the stored start, not the current scale, so repeated updates don't compound:
    // 1 to 3 at t = 0.25 gives 1.5.
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

RefPtr<Action> ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

}  // namespace engine
