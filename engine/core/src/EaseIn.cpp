/*
 * Plays an interval action along the easeIn() curve; create() gives null without an action, and
 * clone() clones the inner action so each copy drives its own.
 */
#include "engine/EaseIn.h"

#include "engine/Easing.h"

namespace engine {

RefPtr<EaseIn> EaseIn::create(RefPtr<ActionInterval> action, float rate) {
    if (!action) return nullptr;
    return makeRef<EaseIn>(std::move(action), rate);
}

float EaseIn::ease(float t) const {
    return easeIn(t, m_rate);
}

RefPtr<Action> EaseIn::clone() const {
    RefPtr<Action> inner = m_inner->clone();
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(inner.get())), m_rate);
}

}  // namespace engine
