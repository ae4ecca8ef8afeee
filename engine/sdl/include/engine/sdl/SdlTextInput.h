#pragma once
// Text entry over SDL's text input: typed text and the IME's committed choices
// arrive as UTF-8, the IME's composition is shown by the field while it lasts.
// Main thread only. SDL events are fed in by the frame loop; what they mean for
// the field is held and delivered in dispatchEvents() (the input phase of a frame).
//
//   SdlTextInput(window)      window (may be null) places the IME's candidate box
//   begin(client, request)    start SDL text input for client; another client's entry ends first
//   end(client)               stop, if client is the active one
//   activeClient()
//   handleEvent(event)        true when the event belongs to the entry (the game must not see it)
//   dispatchEvents()          hand the held events to the active client
//   moveCaret(client, area)   the IME's candidate window goes next to area (pixels, y down)
//
// While a client types: text input and editing events are taken (long compositions
// arrive whole, SDL's extended editing events); Backspace deletes (when nothing is
// being composed), Return and keypad Enter press return, Escape cancels the entry as
// the back button closes a soft keyboard: the committed text stays, nothing more is
// taken (while composing, Escape is the IME's: it drops the composition), Ctrl+V / Shift+Insert
// paste the clipboard's first line. Other keys pass on to the game.

#include <string>
#include <vector>

#include "engine/services/TextInput.h"

union SDL_Event;

namespace engine::sdl {

class SdlWindow;

class SdlTextInput : public TextInput {
public:
    explicit SdlTextInput(const SdlWindow* window = nullptr) : m_window(window) {}
    ~SdlTextInput() override;

    void begin(TextInputClient* client, const _tRequest& request) override;
    void end(TextInputClient* client) override;
    TextInputClient* activeClient() const override { return m_client; }
    bool handleEvent(const SDL_Event& event);
    void dispatchEvents() override;
    void moveCaret(TextInputClient* client, const Rect& area) override;

private:
    struct Held_t {
        enum class Kind { Insert, Delete, Compose, Return, Ended } kind;
        std::string text;
    };
    void stop();
    void placeCandidates(const Rect& area);

    const SdlWindow* m_window;
    TextInputClient* m_client = nullptr;
    bool m_singleLine = true;
    bool m_composing = false;
    std::vector<Held_t> m_held;
};

}  // namespace engine::sdl
