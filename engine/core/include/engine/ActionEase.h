#pragma once
// Wraps a timed action and bends its progress through an easing curve. The inner
// action keeps its duration.
//
//   ease(t)                  the curve (subclasses)
//   getInnerAction()

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    ActionEase(RefPtr<ActionInterval> inner, float rate);
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> m_inner;
    float m_rate;
};

}  // namespace engine
