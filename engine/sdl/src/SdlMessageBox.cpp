/*
 * Queues alerts and shows them later, oldest first, when showPending is called. Each goes to
 * m_presenter if one is set, otherwise to an SDL message box.
 */
#include "engine/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine::sdl {

void SdlMessageBox::show(const std::string& title, const std::string& text) {
    log("MessageBox : %s : %s", title.c_str(), text.c_str());
    m_pending.emplace_back(title, text);
}

void SdlMessageBox::showPending() {
    while (!m_pending.empty()) {
        // Copied and removed before it is shown, so a presenter may call show again; the loop then
        // picks up the new alert.
        const std::pair<std::string, std::string> alert = m_pending.front();
        m_pending.erase(m_pending.begin());
        if (m_presenter) {
            Presenter presenter = m_presenter;
            presenter(alert.first, alert.second);
        } else {
            present(alert.first, alert.second);
        }
    }
}

void SdlMessageBox::present(const std::string& title, const std::string& text) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Under a driver without a visible screen nobody could close the box.
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), m_window) != 0) {
        logWarning("MessageBox : cannot show: %s", SDL_GetError());
    }
}

}  // namespace engine::sdl
