/*
 * Copies UTF-8 text to and from the system clipboard through SDL; an empty result can also mean
 * that reading failed.
 */
#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

namespace engine::sdl {

bool SdlClipboard::setText(const std::string& utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SdlClipboard::text() {
    char* clip = SDL_GetClipboardText();  // never null; "" on failure
    if (!clip) return {};
    std::string out(clip);
    SDL_free(clip);
    return out;
}

}  // namespace engine::sdl
