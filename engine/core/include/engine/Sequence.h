#pragma once
// Runs actions one after the other; time one part leaves over starts the next,
// and instant parts after a part that ends inside a frame run in that frame.
//
//   Sequence::create({a, b, c})       null parts are skipped

#include <vector>

#include "engine/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override;
    void stop() override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    explicit Sequence(std::vector<RefPtr<Action>> actions);

private:
    float advance(float dt);

    std::vector<RefPtr<Action>> m_parts;
    size_t m_index = 0;
    bool m_partStarted = false;
    double m_fed = 0.0;  // seconds handed to the parts so far
};

}  // namespace engine
