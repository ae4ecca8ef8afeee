#pragma once
// Runs a timed action through easeIn(t, rate) (see Easing.h).
//
//   EaseIn::create(action, rate)       null when action is null

#include "engine/ActionEase.h"

namespace engine {

class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;

    EaseIn(RefPtr<ActionInterval> action, float rate) : ActionEase(std::move(action), rate) {}

protected:
    float ease(float t) const override;
};

}  // namespace engine
