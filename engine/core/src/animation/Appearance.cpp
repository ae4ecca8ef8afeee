/*
 * Timed actions for opacity and colour, with an instant one for visibility. The timed pair read
 * their start value from the node in begin and blend from it in update, so begin has to come
 * first.
 */
#include "engine/animation/Appearance.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

IntrusivePtr<Fade> Fade::toOpacity(float duration, uint8_t opacity) {
    return makeIntrusive<Fade>(duration, opacity);
}

void Fade::begin(Node* target) {
    TimedAction::begin(target);
    m_start = target->getOpacity();
}

void Fade::update(float t) {
    if (!m_target) return;
    float v = m_start + (static_cast<float>(m_end) - m_start) * t;
    // Rounds to the nearest step: 255 to 0 at t = 0.5 gives 127.5, set as 128.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

IntrusivePtr<Action> Fade::clone() const {
    // The start value is not copied; the clone reads its own in begin.
    return toOpacity(m_duration, m_end);
}

IntrusivePtr<Tint> Tint::toColor(float duration, const Color& color) {
    return makeIntrusive<Tint>(duration, color);
}
IntrusivePtr<Tint> Tint::toColor(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return makeIntrusive<Tint>(duration, Color(r, g, b));
}

void Tint::begin(Node* target) {
    TimedAction::begin(target);
    m_start = target->getColor();
}

void Tint::update(float t) {
    if (!m_target) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // The difference may be negative, so it is taken in float: 200 to 100 at t = 0.25 gives
        // 175.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    m_target->setColor(Color(mix(m_start.r, m_end.r), mix(m_start.g, m_end.g), mix(m_start.b, m_end.b)));
}

IntrusivePtr<Action> Tint::clone() const {
    return toColor(m_duration, m_end);
}

IntrusivePtr<Visibility> Visibility::show() {
    return makeIntrusive<Visibility>(true);
}
IntrusivePtr<Visibility> Visibility::hide() {
    return makeIntrusive<Visibility>(false);
}
void Visibility::execute() {
    m_target->setVisible(m_visible);
}
IntrusivePtr<Action> Visibility::clone() const {
    return makeIntrusive<Visibility>(m_visible);
}

}  // namespace engine
