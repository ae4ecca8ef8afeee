#pragma once
// An action that happens at once: its first step performs it and hands on the whole
// frame time.
//
//   execute()          the one-off effect (subclasses)

#include "engine/Action.h"

namespace engine {

class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return m_done; }
    float getDuration() const override { return 0.0f; }

protected:
    virtual void execute() = 0;

private:
    bool m_done = false;
};

}  // namespace engine
