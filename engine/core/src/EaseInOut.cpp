/*
 * Plays an interval action along the easeInOut() curve; create() gives null without an action, and
 * clone() clones the inner action so each copy drives its own.
 */
#include "engine/EaseInOut.h"

#include "engine/Easing.h"

namespace engine {

RefPtr<EaseInOut> EaseInOut::create(RefPtr<ActionInterval> action, float rate) {
    if (!action) return nullptr;
    return makeRef<EaseInOut>(std::move(action), rate);
}

float EaseInOut::ease(float t) const {
    return easeInOut(t, m_rate);
}

RefPtr<Action> EaseInOut::clone() const {
    RefPtr<Action> inner = m_inner->clone();
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(inner.get())), m_rate);
}

}  // namespace engine
