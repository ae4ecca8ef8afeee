/*
 * Hands out a new reference-counted touch listener on each call.
 */
#include "engine/EventListenerTouchAllAtOnce.h"

namespace engine {

RefPtr<EventListenerTouchAllAtOnce> EventListenerTouchAllAtOnce::create() {
    return makeRef<EventListenerTouchAllAtOnce>();
}

}  // namespace engine
