#pragma once
// Scales a node to a scale (x and y) over a duration.
//
//   ScaleTo::create(seconds, s)          both axes to s
//   ScaleTo::create(seconds, sx, sy)

#include "engine/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}

private:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX, m_endY;
};

}  // namespace engine
