#pragma once
// Motion steps: where a node stands, how it is turned and how large it is.
// Positions in design units in the node's parent; angles in degrees, clockwise.
//
//   Move::toPoint(seconds, position)        from where the node stands to position
//   Move::byOffset(seconds, offset)         by offset from where the node stands
//   Rotate::toAngle(seconds, degrees)       the short way round (exactly 180 turns clockwise)
//   Rotate::byAngle(seconds, degrees)       by degrees from the current angle
//   Scale::toFactor(seconds, s[, sy])       to scale s (both axes) or (s, sy)
//   Scale::byFactor(seconds, f[, fy])       multiplies the scale at the start by f (or f, fy)
//   Place::at(position)                     puts the node at position at once

#include "engine/animation/Action.h"
#include "engine/base/Vec2.h"

namespace engine {

class Move : public TimedAction {
public:
    static IntrusivePtr<Move> toPoint(float duration, const Vec2& position);
    static IntrusivePtr<Move> byOffset(float duration, const Vec2& offset);
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Move(float duration, const Vec2& v, bool relative) : TimedAction(duration), m_value(v), m_relative(relative) {}

private:
    Vec2 m_start;
    Vec2 m_value;  // the end point, or the offset when relative
    bool m_relative;
};

class Rotate : public TimedAction {
public:
    static IntrusivePtr<Rotate> toAngle(float duration, float degrees);
    static IntrusivePtr<Rotate> byAngle(float duration, float degrees);
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Rotate(float duration, float degrees, bool relative)
        : TimedAction(duration), m_value(degrees), m_relative(relative) {}

private:
    float m_start = 0.0f;
    float m_delta = 0.0f;
    float m_value;  // the end angle, or the turn when relative
    bool m_relative;
};

class Scale : public TimedAction {
public:
    static IntrusivePtr<Scale> toFactor(float duration, float scale);
    static IntrusivePtr<Scale> toFactor(float duration, float scaleX, float scaleY);
    static IntrusivePtr<Scale> byFactor(float duration, float factor);
    static IntrusivePtr<Scale> byFactor(float duration, float factorX, float factorY);
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Scale(float duration, float x, float y, bool relative)
        : TimedAction(duration), m_x(x), m_y(y), m_relative(relative) {}

private:
    float m_startX = 1.0f;
    float m_startY = 1.0f;
    float m_x;  // the end scale, or the factor when relative
    float m_y;
    bool m_relative;
};

class Place : public InstantAction {
public:
    static IntrusivePtr<Place> at(const Vec2& position);
    IntrusivePtr<Action> clone() const override;

    explicit Place(const Vec2& p) : m_position(p) {}

protected:
    void execute() override;

private:
    Vec2 m_position;
};

}  // namespace engine
