#pragma once
// Easing: curves as pure functions from progress t in [0, 1] to eased progress
// (f(0) = 0, f(1) = 1), and the wrapper that runs a timed action through one.
//
//   easeIn(t, rate)                 t^rate (slow start)
//   easeOut(t, rate)                t^(1/rate) (slow end)
//   easeInOut(t, rate)              easeIn on the first half, mirrored on the second
//   Eased::in(action, rate)         the action through easeIn; null when action is null
//   Eased::out(action, rate)        through easeOut
//   Eased::inOut(action, rate)      through easeInOut
//   getInnerAction()                the wrapped action (it keeps its duration)

#include "engine/animation/Action.h"

namespace engine {

float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

class Eased : public TimedAction {
public:
    enum class Curve { In, Out, InOut };

    static IntrusivePtr<Eased> in(IntrusivePtr<TimedAction> action, float rate);
    static IntrusivePtr<Eased> out(IntrusivePtr<TimedAction> action, float rate);
    static IntrusivePtr<Eased> inOut(IntrusivePtr<TimedAction> action, float rate);
    static IntrusivePtr<Eased> create(IntrusivePtr<TimedAction> action, Curve curve, float rate);

    void begin(Node* target) override;
    void stop() override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;
    TimedAction* getInnerAction() const { return m_inner.get(); }
    Curve getCurve() const { return m_curve; }

    Eased(IntrusivePtr<TimedAction> inner, Curve curve, float rate);

private:
    float ease(float t) const;

    IntrusivePtr<TimedAction> m_inner;
    Curve m_curve;
    float m_rate;
};

}  // namespace engine
