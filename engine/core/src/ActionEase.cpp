/*
 * Drives an inner interval action with bent progress: the base class counts the time, ease()
 * reshapes t, and the inner update() applies it, so the inner step() is not used here.
 */
#include "engine/ActionEase.h"

namespace engine {

ActionEase::ActionEase(RefPtr<ActionInterval> inner, float rate)
    : ActionInterval(inner ? inner->getDuration() : 0.0f), m_inner(std::move(inner)), m_rate(rate) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (m_target) m_inner->update(ease(t));
}

}  // namespace engine
