/*
 * Hands out a new reference-counted keyboard listener on each call.
 */
#include "engine/EventListenerKeyboard.h"

namespace engine {

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return makeRef<EventListenerKeyboard>();
}

}  // namespace engine
