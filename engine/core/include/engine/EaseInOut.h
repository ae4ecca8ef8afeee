#pragma once
// Runs a timed action through easeInOut(t, rate) (see Easing.h).
//
//   EaseInOut::create(action, rate)       null when action is null

#include "engine/ActionEase.h"

namespace engine {

class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;

    EaseInOut(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action), rate) {}

protected:
    float ease(float t) const override;
};

}  // namespace engine
