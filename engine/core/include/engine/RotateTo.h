#pragma once
// Turns a node to an angle (degrees, clockwise) over a duration, the short way
// round (a turn of exactly 180 degrees goes clockwise).
//
//   RotateTo::create(seconds, degrees)

#include "engine/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}

private:
    float m_start = 0.0f;
    float m_delta = 0.0f;
    float m_end;
};

}  // namespace engine
