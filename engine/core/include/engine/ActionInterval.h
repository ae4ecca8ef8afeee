#pragma once
// An action that takes a fixed time. Subclasses implement update(t) with t the
// progress from 0 to 1; step() turns seconds into progress and reports the time
// left over once the duration is reached (a microsecond of rounding counts as done).
//
//   getDuration()          seconds
//   getElapsed()           seconds since the start, capped at the duration
//   update(t)              show the state at progress t (0..1); may be called by easing wrappers

#include "engine/Action.h"

namespace engine {

class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    float getDuration() const override { return m_duration; }
    float getElapsed() const;
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(float duration) : m_duration(duration < 0.0f ? 0.0f : duration) {}

    float m_duration;
    double m_elapsed = 0.0;
    bool m_started = false;
};

}  // namespace engine
