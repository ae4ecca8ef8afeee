#pragma once
// Moves a node by a displacement (design units) over a duration.
//
//   MoveBy::create(seconds, delta)

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}

private:
    Vec2 m_start;
    Vec2 m_delta;
};

}  // namespace engine
