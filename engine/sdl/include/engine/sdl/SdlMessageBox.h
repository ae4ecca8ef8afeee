#pragma once
// The platform's simple modal alert (SDL_ShowSimpleMessageBox): a title, a text and
// one button, UTF-8. An alert asked for during a frame waits for that frame to be
// on screen (the runner calls showPending after presenting), so what the frame
// changed, a closed panel say, is not left drawn behind it; then it blocks the main
// thread until dismissed. When no display can show it (offscreen runs), the alert
// goes to the log only.
//
//   SdlMessageBox(window)    parent window, may be null
//   show(title, text)        queue the alert; always logs "MessageBox : <title> : <text>"
//   showPending()            show the queued alerts in order, each until dismissed (the runner calls it)
//   pending()                alerts queued and not shown yet
//   setWindow(window)        change the parent
//   setPresenter(fn)         what shows one alert (default: SDL's message box, skipped offscreen)

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/Services.h"

struct SDL_Window;

namespace engine::sdl {

class SdlMessageBox : public MessageBox {
public:
    explicit SdlMessageBox(SDL_Window* window = nullptr) : m_window(window) {}
    void setWindow(SDL_Window* window) { m_window = window; }
    void show(const std::string& title, const std::string& text) override;
    void showPending();
    size_t pending() const { return m_pending.size(); }
    using Presenter = std::function<void(const std::string& title, const std::string& text)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

private:
    void present(const std::string& title, const std::string& text);

    SDL_Window* m_window;
    Presenter m_presenter;
    std::vector<std::pair<std::string, std::string>> m_pending;
};

}  // namespace engine::sdl
