#pragma once
// The platform's simple modal alert (SDL_ShowSimpleMessageBox): a title, a text and
// one button, UTF-8. It blocks the calling (main) thread until dismissed.
// When no display can show it (offscreen runs), the alert goes to the log instead.
//
//   SdlMessageBox(window)    parent window, may be null
//   show(title, text)        show and wait; always logs "MessageBox : <title> : <text>"
//   setWindow(window)        change the parent

#include "engine/services/Services.h"

struct SDL_Window;

namespace engine::sdl {

class SdlMessageBox : public MessageBox {
public:
    explicit SdlMessageBox(SDL_Window* window = nullptr) : m_window(window) {}
    void setWindow(SDL_Window* window) { m_window = window; }
    void show(const std::string& title, const std::string& text) override;

private:
    SDL_Window* m_window;
};

}  // namespace engine::sdl
