#pragma once
// Puts the node at a position at once.
//
//   Place::create(position)

#include "engine/ActionInstant.h"
#include "engine/Vec2.h"

namespace engine {

class Place : public ActionInstant {
public:
    static RefPtr<Place> create(const Vec2& position);
    RefPtr<Action> clone() const override;

    explicit Place(const Vec2& p) : m_position(p) {}

protected:
    void execute() override;

private:
    Vec2 m_position;
};

}  // namespace engine
