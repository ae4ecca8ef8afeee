#pragma once
// Runs actions together; done when the longest is done.
//
//   Spawn::create({a, b})             null parts are skipped

#include <vector>

#include "engine/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    explicit Spawn(std::vector<RefPtr<Action>> actions);

private:
    std::vector<RefPtr<Action>> m_parts;
    double m_fed = 0.0;
};

}  // namespace engine
