/*
 * Holds one process-wide set of service pointers, created on first use, which installServices
 * overwrites as a whole and removeServices clears.
 */
#include "engine/services/Services.h"

namespace engine {

Services& services() {
    static Services s_services;
    return s_services;
}

void installServices(const Services& mine) {
    services() = mine;
}

void removeServices(const Services& mine) {
    Services& s = services();
    // Clears a slot only if it still holds the caller's own pointer, so a service installed later
    // by someone else survives.
    auto clear = [](auto*& installed, auto* own) {
        if (installed == own) installed = nullptr;
    };
    clear(s.files, mine.files);
    clear(s.http, mine.http);
    clear(s.audio, mine.audio);
    clear(s.textures, mine.textures);
    clear(s.messageBox, mine.messageBox);
    clear(s.textInput, mine.textInput);
    clear(s.webViews, mine.webViews);
    clear(s.clipboard, mine.clipboard);
    clear(s.browser, mine.browser);
}

}  // namespace engine
