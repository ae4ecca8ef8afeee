/*
 * Makes fade-out actions; a clone is a new one of equal duration.
 */
#include "engine/FadeOut.h"

namespace engine {

RefPtr<FadeOut> FadeOut::create(float duration) {
    return makeRef<FadeOut>(duration);
}
RefPtr<Action> FadeOut::clone() const {
    return create(m_duration);
}

}  // namespace engine
