#pragma once
// Runs an action a number of times in a row (restarted each round).
//
//   Repeat::create(action, times)

#include "engine/ActionInterval.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<Action> action, unsigned times);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    Repeat(RefPtr<Action> action, unsigned times);

private:
    float advance(float dt);

    RefPtr<Action> m_inner;
    unsigned m_times;
    unsigned m_count = 0;
    bool m_innerStarted = false;
    double m_fed = 0.0;
};

}  // namespace engine
