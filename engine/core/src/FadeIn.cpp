/*
 * Makes fade-in actions; a clone is a new one of equal duration.
 */
#include "engine/FadeIn.h"

namespace engine {

RefPtr<FadeIn> FadeIn::create(float duration) {
    return makeRef<FadeIn>(duration);
}
RefPtr<Action> FadeIn::clone() const {
    return create(m_duration);
}

}  // namespace engine
