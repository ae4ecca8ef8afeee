#pragma once
// Moves a node to a position (design units, in its parent) over a duration.
//
//   MoveTo::create(seconds, position)

#include "engine/ActionInterval.h"
#include "engine/Vec2.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), m_end(position) {}

private:
    Vec2 m_start;
    Vec2 m_end;
};

}  // namespace engine
