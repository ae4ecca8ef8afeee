/*
 * Turns a node to a fixed angle by the shorter way round, worked out once at the start.
 */
#include "engine/RotateTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return makeRef<RotateTo>(duration, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // From 350 to 10 degrees the difference is -340, which becomes +20. The end value may thus be
    // 370 instead of 10, the same direction.
    float delta = std::fmod(m_end - m_start, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    m_delta = delta;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    m_target->setRotation(m_start + m_delta * t);
}

RefPtr<Action> RotateTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
