#pragma once
// Text entry in the browser: a real input element of the page laid over the text
// box on the canvas, so that the browser's keyboard handling, IME (with its
// candidate window at the box) and paste work as in any page. The element is only
// the anchor: committed text, deletions, the composition and Enter are taken from
// its events and handed to the engine's text box, which draws the text itself and
// enforces its own rules (the character limit among them). Escape or leaving the
// element ends the input.
//
//   begin(client, request) / end(client) / activeClient() / dispatchEvents()

#include <string>
#include <vector>

#include "engine/services/TextInput.h"

namespace engine::web {

class WebTextInput : public TextInput {
public:
    WebTextInput();
    ~WebTextInput() override;
    void begin(TextInputClient* client, const _tRequest& request) override;
    void end(TextInputClient* client) override;
    TextInputClient* activeClient() const override { return m_client; }
    void dispatchEvents() override;

private:
    TextInputClient* m_client = nullptr;
};

}  // namespace engine::web
