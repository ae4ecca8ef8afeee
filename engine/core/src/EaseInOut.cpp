#include "engine/EaseInOut.h"

#include "engine/Easing.h"

namespace engine {

RefPtr<EaseInOut> EaseInOut::create(RefPtr<ActionInterval> action, float rate) {
    if (!action) return nullptr;
    return makeRef<EaseInOut>(std::move(action), rate);
}

float EaseInOut::ease(float t) const { return easeInOut(t, m_rate); }

RefPtr<Action> EaseInOut::clone() const {
    return create(RefPtr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().detach())), m_rate);
}

}  // namespace engine
