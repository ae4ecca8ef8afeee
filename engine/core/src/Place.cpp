/*
 * An instant action that sets its target's position in one go, with no movement between.
 */
#include "engine/Place.h"

#include "engine/Node.h"

namespace engine {

RefPtr<Place> Place::create(const Vec2& position) {
    return makeRef<Place>(position);
}
void Place::execute() {
    m_target->setPosition(m_position);
}
RefPtr<Action> Place::clone() const {
    return create(m_position);
}

}  // namespace engine
