#pragma once
// Waits a duration and does nothing (a pause inside a sequence).
//
//   DelayTime::create(seconds)

#include "engine/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float) override {}
    RefPtr<Action> clone() const override;

    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

}  // namespace engine
