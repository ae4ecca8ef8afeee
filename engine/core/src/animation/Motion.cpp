/*
 * Timed actions for position, rotation and scale, with an instant one that places a node. A flag
 * picks between a fixed end value and a change relative to the start. begin stores the node's
 * start value and update sets that start plus a share of the change, so rounding errors don't pile
 * up from frame to frame.
 */
#include "engine/animation/Motion.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

IntrusivePtr<Move> Move::toPoint(float duration, const Vec2& position) {
    return makeIntrusive<Move>(duration, position, false);
}
IntrusivePtr<Move> Move::byOffset(float duration, const Vec2& offset) {
    return makeIntrusive<Move>(duration, offset, true);
}

void Move::begin(Node* target) {
    TimedAction::begin(target);
    m_start = target->getPosition();
}

void Move::update(float t) {
    if (!m_target) return;
    if (m_relative) {
        // From x = 10 with a value of 30, t = 0.5 gives 25 here and 20 in the absolute branch.
        m_target->setPosition(m_start + m_value * t);
    } else {
        m_target->setPosition(m_start + (m_value - m_start) * t);
    }
}

IntrusivePtr<Action> Move::clone() const {
    // Copies the value and flag but not the start, which the clone reads in its own begin.
    return makeIntrusive<Move>(m_duration, m_value, m_relative);
}

IntrusivePtr<Rotate> Rotate::toAngle(float duration, float degrees) {
    return makeIntrusive<Rotate>(duration, degrees, false);
}
IntrusivePtr<Rotate> Rotate::byAngle(float duration, float degrees) {
    return makeIntrusive<Rotate>(duration, degrees, true);
}

void Rotate::begin(Node* target) {
    TimedAction::begin(target);
    m_start = target->getRotation();
    if (m_relative) {
        // A relative turn keeps its full angle, so 720 makes two whole turns.
        m_delta = m_value;
        return;
    }
    // Folds the difference into -180 to 180, so the node turns the short way: from 350 to 10 the
    // raw -340 becomes 20.
    float delta = std::fmod(m_value - m_start, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    m_delta = delta;
}

void Rotate::update(float t) {
    // The angle is not wrapped: the turn from 350 to 10 ends at 370.
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

IntrusivePtr<Action> Rotate::clone() const {
    return makeIntrusive<Rotate>(m_duration, m_value, m_relative);
}

IntrusivePtr<Scale> Scale::toFactor(float duration, float scale) {
    return makeIntrusive<Scale>(duration, scale, scale, false);
}
IntrusivePtr<Scale> Scale::toFactor(float duration, float scaleX, float scaleY) {
    return makeIntrusive<Scale>(duration, scaleX, scaleY, false);
}
IntrusivePtr<Scale> Scale::byFactor(float duration, float factor) {
    return makeIntrusive<Scale>(duration, factor, factor, true);
}
IntrusivePtr<Scale> Scale::byFactor(float duration, float factorX, float factorY) {
    return makeIntrusive<Scale>(duration, factorX, factorY, true);
}

void Scale::begin(Node* target) {
    TimedAction::begin(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void Scale::update(float t) {
    if (!m_target) return;
    // A relative value is a factor on the start scale: starting at 2, 1.5 ends at 3, while the
    // absolute form ends at 1.5.
    float endX = m_relative ? m_startX * m_x : m_x;
    float endY = m_relative ? m_startY * m_y : m_y;
    m_target->setScaleX(m_startX + (endX - m_startX) * t);
    m_target->setScaleY(m_startY + (endY - m_startY) * t);
}

IntrusivePtr<Action> Scale::clone() const {
    return makeIntrusive<Scale>(m_duration, m_x, m_y, m_relative);
}

IntrusivePtr<Place> Place::at(const Vec2& position) {
    return makeIntrusive<Place>(position);
}
void Place::execute() {
    m_target->setPosition(m_position);
}
IntrusivePtr<Action> Place::clone() const {
    return at(m_position);
}

}  // namespace engine
