#pragma once
// Runs a timed action through easeOut(t, rate) (see Easing.h).
//
//   EaseOut::create(action, rate)       null when action is null

#include "engine/ActionEase.h"

namespace engine {

class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;

    EaseOut(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action), rate) {}

protected:
    float ease(float t) const override;
};

}  // namespace engine
