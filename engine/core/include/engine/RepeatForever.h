#pragma once
// Runs an action again and again until stopped; each round starts with the time
// the last one left over. An inner action that takes no time runs once a frame.
//
//   RepeatForever::create(action)

#include "engine/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    float getDuration() const override { return FOREVER; }
    RefPtr<Action> clone() const override;
    Action* getInnerAction() const { return m_inner.get(); }

    explicit RepeatForever(RefPtr<Action> action) : m_inner(std::move(action)) {}

private:
    RefPtr<Action> m_inner;
};

}  // namespace engine
