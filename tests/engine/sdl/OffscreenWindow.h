/*
 * Opens the window in the constructor and, if that works, builds the renderer on it and the
 * texture loader on the renderer and fonts. Callers must check ok() first: after a failed open,
 * renderer() and loader() would dereference null pointers.
 */
#pragma once
// A real SDL window on the offscreen video driver with the software renderer,
// plus the services the tests draw with. Tests run with SDL_VIDEODRIVER=offscreen.

#include <gtest/gtest.h>

#include <memory>

#include "OffscreenDrivers.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SystemFonts.h"
#include "engine/services/Services.h"

namespace fixtures {

class OffscreenWindow {
public:
    OffscreenWindow(int width, int height) {
        // Must precede open, because SDL picks its drivers from the environment when it starts.
        useOffscreenDrivers();
        engine::sdl::SdlWindow::Settings s;
        s.width = width;
        s.height = height;
        s.software = true;
        s.vsync = false;
        m_ok = m_window.open(s);
        if (!m_ok) return;
        m_renderer = std::make_unique<engine::sdl::SdlRenderer>(m_window.sdlRenderer());
        m_loader = std::make_unique<engine::sdl::SdlTextureLoader>(*m_renderer, m_fonts);
    }
    bool ok() const { return m_ok; }
    engine::sdl::SdlWindow& window() { return m_window; }
    engine::sdl::SdlRenderer& renderer() { return *m_renderer; }
    engine::sdl::SdlTextureLoader& loader() { return *m_loader; }
    engine::sdl::SystemFonts& fonts() { return m_fonts; }

private:
    // Declaration order matters: members are destroyed in reverse, so the loader goes before the
    // renderer and fonts it was given, and the window goes last.
    engine::sdl::SdlWindow m_window;
    engine::sdl::SystemFonts m_fonts;
    std::unique_ptr<engine::sdl::SdlRenderer> m_renderer;
    std::unique_ptr<engine::sdl::SdlTextureLoader> m_loader;
    bool m_ok = false;
};

}  // namespace fixtures
