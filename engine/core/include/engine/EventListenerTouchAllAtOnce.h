#pragma once
// Hears every touch of an event at once. Set the call-backs you need; each gets
// the touches that changed in this event (several fingers may change together).
// Touches only reach listeners of nodes whose touch is enabled (Node::setTouchEnabled).
//
//   EventListenerTouchAllAtOnce::create()
//   onTouchesBegan / onTouchesMoved / onTouchesEnded / onTouchesCancelled

#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static RefPtr<EventListenerTouchAllAtOnce> create();

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

    EventListenerTouchAllAtOnce() : EventListener(Kind::Touch) {}
};

}  // namespace engine
