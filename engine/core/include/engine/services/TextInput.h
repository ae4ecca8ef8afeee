#pragma once
// The backend's text entry (soft keyboard, IME, desktop keyboard). One client at a
// time; beginning with another client ends the first. Events the platform reports
// are held and handed to the client in dispatchEvents(), which the SceneRunner calls
// in the input phase of every frame.
//
//   begin(client, request)    start entry for client (not owned; must call end before it dies)
//   end(client)               stop entry if client is the active one
//   activeClient()            the client now typing, or null
//   dispatchEvents()          deliver the held events to the active client
//   moveCaret(client, area)   the caret of the active client moved (framebuffer pixels, y down):
//                             where the IME places its candidate window; by default ignored

#include <string>

#include "engine/base/Rect.h"
#include "engine/services/TextInputClient.h"

namespace engine {

class TextInput {
public:
    struct _tRequest {
        Rect area;         // where the field is, framebuffer pixels (y down), for IME placement
        std::string text;  // current text of the field
        bool singleLine = true;
        bool secret = false;      // passwords: the platform should not echo or remember
        std::string returnLabel;  // "done", "send", ... ("" = the platform's default)
    };

    virtual ~TextInput() = default;
    virtual void begin(TextInputClient* client, const _tRequest& request) = 0;
    virtual void end(TextInputClient* client) = 0;
    virtual TextInputClient* activeClient() const = 0;
    virtual void dispatchEvents() = 0;
    virtual void moveCaret(TextInputClient*, const Rect&) {}
};

}  // namespace engine
