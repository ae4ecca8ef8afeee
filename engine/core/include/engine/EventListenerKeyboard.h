#pragma once
// Hears key presses and releases.
//
//   EventListenerKeyboard::create()
//   onKeyPressed(key, event) / onKeyReleased(key, event)

#include <functional>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(KeyCode, Event*)>;

    static RefPtr<EventListenerKeyboard> create();

    Callback onKeyPressed;
    Callback onKeyReleased;

    EventListenerKeyboard() : EventListener(Kind::Keyboard) {}
};

}  // namespace engine
