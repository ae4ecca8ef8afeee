/*
 * Plays an interval action along the easeOut() curve; create() gives null without an action, and
 * clone() clones the inner action so each copy drives its own.
 */
#include "engine/EaseOut.h"

#include "engine/Easing.h"

namespace engine {

RefPtr<EaseOut> EaseOut::create(RefPtr<ActionInterval> action, float rate) {
    if (!action) return nullptr;
    return makeRef<EaseOut>(std::move(action), rate);
}

float EaseOut::ease(float t) const {
    return easeOut(t, m_rate);
}

RefPtr<Action> EaseOut::clone() const {
    RefPtr<Action> inner = m_inner->clone();
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(inner.get())), m_rate);
}

}  // namespace engine
