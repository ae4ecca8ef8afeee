/*
 * Blends a node's colour from its value at start to a fixed end colour, channel by channel.
 */
#include "engine/TintTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return makeRef<TintTo>(duration, color);
}
RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeRef<TintTo>(duration, Color3B(r, g, b));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // Rounds to the nearest value, where a bare cast would cut the fraction off: 10 to 21 at t
        // = 0.5 gives 15.5, stored as 16.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    m_target->setColor({mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b)});
}

RefPtr<Action> TintTo::clone() const {
    return create(m_duration, m_end);
}

}  // namespace engine
