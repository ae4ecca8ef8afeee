#pragma once
// Hears the scroll wheel (or a touchpad's two-finger scroll) over the window.
// Scroll events reach only listeners of nodes whose touch is enabled, and none
// while a scene transition runs, like touches. A listener that acts on the scroll
// should stop the event so that the nodes below it do not scroll too.
//
//   EventListenerScroll::create()
//   onScroll(location, dy, event)   location: the pointer, design units; dy: wheel steps,
//                                   positive when turned away from the user (towards the top
//                                   of what is shown), fractions from precise devices

#include <functional>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Vec2.h"

namespace engine {

class EventListenerScroll : public EventListener {
public:
    using Callback = std::function<void(const Vec2&, float, Event*)>;

    static RefPtr<EventListenerScroll> create();

    Callback onScroll;

    EventListenerScroll() : EventListener(Kind::Scroll) {}
};

}  // namespace engine
