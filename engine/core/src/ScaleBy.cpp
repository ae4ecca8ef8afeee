/*
 * Multiplies a node's x and y scale by a factor per axis over the duration, measured from the
 * scale the node has when the action starts.
 */
#include "engine/ScaleBy.h"

#include "engine/Node.h"

namespace engine {

RefPtr<ScaleBy> ScaleBy::create(float duration, float f) {
    return makeRef<ScaleBy>(duration, f, f);
}
RefPtr<ScaleBy> ScaleBy::create(float duration, float fx, float fy) {
    return makeRef<ScaleBy>(duration, fx, fy);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    // The end value is start times factor: from 2 with factor 3, t = 0.5 gives 2 + (6 - 2) * 0.5 =
    // 4.
    m_target->setScaleX(m_startX + (m_startX * m_fx - m_startX) * t);
    m_target->setScaleY(m_startY + (m_startY * m_fy - m_startY) * t);
}

RefPtr<Action> ScaleBy::clone() const {
    return create(m_duration, m_fx, m_fy);
}

}  // namespace engine
