#pragma once
// Multiplies a node's scale by a factor over a duration.
//
//   ScaleBy::create(seconds, f)          both axes
//   ScaleBy::create(seconds, fx, fy)

#include "engine/ActionInterval.h"

namespace engine {

class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    ScaleBy(float duration, float fx, float fy) : ActionInterval(duration), m_fx(fx), m_fy(fy) {}

private:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_fx, m_fy;
};

}  // namespace engine
