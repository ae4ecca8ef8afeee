#pragma once
// Turns a node by an angle (degrees, clockwise; may exceed 360) over a duration.
//
//   RotateBy::create(seconds, degrees)

#include "engine/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    RotateBy(float duration, float degrees) : ActionInterval(duration), m_delta(degrees) {}

private:
    float m_start = 0.0f;
    float m_delta;
};

}  // namespace engine
