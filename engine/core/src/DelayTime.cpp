/*
 * Creates and clones an interval action that carries nothing but its duration.
 */
#include "engine/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration) {
    return makeRef<DelayTime>(duration);
}
RefPtr<Action> DelayTime::clone() const {
    return create(m_duration);
}

}  // namespace engine
