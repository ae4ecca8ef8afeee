#pragma once
// The system clipboard through SDL (needs SDL's video subsystem, which the Runner's
// window starts).
//
//   setText(utf8)   SDL_SetClipboardText; false when SDL refuses
//   text()          SDL_GetClipboardText; "" when empty or unavailable

#include "engine/services/Clipboard.h"

namespace engine::sdl {

class SdlClipboard : public Clipboard {
public:
    bool setText(const std::string& utf8) override;
    std::string text() override;
};

}  // namespace engine::sdl
