/*
 * Fades a node from the opacity it has at the start to a fixed end value. The sum is done in float
 * and rounded to the nearest whole opacity.
 */
#include "engine/FadeTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeRef<FadeTo>(duration, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    float v = m_start + (static_cast<float>(m_end) - m_start) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

RefPtr<Action> FadeTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
