/*
 * Bends the progress of a timed action along a power curve. Eased keeps the clock itself and
 * passes the bent fraction straight to the inner action's update, without stepping it. begin and
 * stop are passed on as well, since the inner action needs its own target and start values.
 */
#include "engine/animation/Easing.h"

#include <cmath>

namespace engine {

float easeIn(float t, float rate) {
    // A rate of zero or less leaves progress linear.
    if (rate <= 0.0f) return t;
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    if (rate <= 0.0f) return t;
    // The inverse of easeIn: rate 2 turns 0.25 into 0.5.
    return std::pow(t, 1.0f / rate);
}

float easeInOut(float t, float rate) {
    if (rate <= 0.0f) return t;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    // Mirrors the first half, and both meet at 0.5. With rate 2, t = 0.75 gives 1 - 0.5 * 0.25 =
    // 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

// The base is built before the members, so the duration is read before inner is moved away.
Eased::Eased(IntrusivePtr<TimedAction> inner, Curve curve, float rate)
    : TimedAction(inner ? inner->getDuration() : 0.0f), m_inner(std::move(inner)), m_curve(curve), m_rate(rate) {}

IntrusivePtr<Eased> Eased::create(IntrusivePtr<TimedAction> action, Curve curve, float rate) {
    if (!action) return nullptr;
    return makeIntrusive<Eased>(std::move(action), curve, rate);
}
IntrusivePtr<Eased> Eased::in(IntrusivePtr<TimedAction> action, float rate) {
    return create(std::move(action), Curve::In, rate);
}
IntrusivePtr<Eased> Eased::out(IntrusivePtr<TimedAction> action, float rate) {
    return create(std::move(action), Curve::Out, rate);
}
IntrusivePtr<Eased> Eased::inOut(IntrusivePtr<TimedAction> action, float rate) {
    return create(std::move(action), Curve::InOut, rate);
}

void Eased::begin(Node* target) {
    TimedAction::begin(target);
    m_inner->begin(target);
}

void Eased::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    TimedAction::stop();
}

void Eased::update(float t) {
    if (m_target) m_inner->update(ease(t));
}

float Eased::ease(float t) const {
    switch (m_curve) {
        case Curve::In: return easeIn(t, m_rate);
        case Curve::Out: return easeOut(t, m_rate);
        case Curve::InOut: return easeInOut(t, m_rate);
    }
    return t;
}

IntrusivePtr<Action> Eased::clone() const {
    IntrusivePtr<Action> inner = m_inner->clone();
    // The cast relies on a timed action's clone being a timed action too.
    return create(IntrusivePtr<TimedAction>(static_cast<TimedAction*>(inner.get())), m_curve, m_rate);
}

}  // namespace engine
