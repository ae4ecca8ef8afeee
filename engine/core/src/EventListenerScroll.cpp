/*
 * Creates a default-constructed, reference-counted listener for scroll events.
 */
#include "engine/EventListenerScroll.h"

namespace engine {

RefPtr<EventListenerScroll> EventListenerScroll::create() {
    return makeRef<EventListenerScroll>();
}

}  // namespace engine
