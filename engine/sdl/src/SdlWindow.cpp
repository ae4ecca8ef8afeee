#include "engine/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine::sdl {

namespace {
// Room left for the title bar and window frame when the display bounds are small.
constexpr int kDecoration = 48;
}  // namespace

SdlWindow::~SdlWindow() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::offscreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

bool SdlWindow::hasGpu() {
    // A GPU the GL drivers can use shows as a render node; without one they rasterise on
    // the CPU, loading a compiler and keeping a copy of every texture of their own.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

bool SdlWindow::offscreenAsked() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !*asked) asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && (std::strstr(asked, "offscreen") != nullptr || std::strstr(asked, "dummy") != nullptr);
}

void SdlWindow::fitToDisplay(int& width, int& height, int boundsWidth, int boundsHeight) {
    if (width <= 0 || height <= 0 || boundsWidth <= 0 || boundsHeight <= 0) return;
    if (width <= boundsWidth && height <= boundsHeight) return;
    double scale = std::min(double(boundsWidth) / width, double(boundsHeight) / height);
    width = std::max(1, static_cast<int>(std::floor(width * scale)));
    height = std::max(1, static_cast<int>(std::floor(height * scale)));
}

bool SdlWindow::open(const Settings& settings) {
    if (m_window) return true;
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");   // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");  // long compositions arrive whole
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("window: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    m_video = true;
    // SDL falls back to its invisible offscreen driver when it finds no display; only
    // a run that asked for that driver by name (tests, screenshot tools) may use it.
    if (offscreen() && !offscreenAsked()) {
        logError("window: no display found (no X11 or Wayland session); run the game on a desktop, or use --headless");
        return false;
    }
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = settings.software || offscreen() || ((!asked || !*asked) && !hasGpu());
    if (software && !settings.software && !offscreen()) logWarning("window: no GPU found; drawing with SDL's software renderer");
    // The software renderer writes straight into the window's own pixels; without this
    // SDL would put a GL texture between them, which offscreen runs have no use for.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int w = settings.width > 0 ? settings.width : 640;
    int h = settings.height > 0 ? settings.height : 1136;
    SDL_Rect usable;
    if (!offscreen() && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        fitToDisplay(w, h, usable.w, std::max(1, usable.h - kDecoration));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        logError("window: cannot create a %dx%d window: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, std::min(w, 160), std::min(h, 160));
    Uint32 rflags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (settings.vsync && !software) rflags |= SDL_RENDERER_PRESENTVSYNC;
    m_renderer = SDL_CreateRenderer(m_window, -1, rflags);
    if (!m_renderer && !software) {
        logWarning("window: no accelerated renderer (%s); drawing in software", SDL_GetError());
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        logError("window: cannot create a renderer: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    int pw = 0, ph = 0;
    if (SDL_GetRendererInfo(m_renderer, &info) == 0 && pixelSize(pw, ph)) {
        logDebug("window: %dx%d pixels on %s, renderer %s%s", pw, ph, SDL_GetCurrentVideoDriver(), info.name,
            vsyncActive() ? ", vsync" : "");
    }
    return true;
}

bool SdlWindow::pixelSize(int& width, int& height) const {
    return m_renderer && SDL_GetRendererOutputSize(m_renderer, &width, &height) == 0;
}

void SdlWindow::pointToPixel(float& sx, float& sy) const {
    sx = sy = 1.0f;
    if (!m_window) return;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    if (!pixelSize(pw, ph) || ww <= 0 || wh <= 0) return;
    sx = float(pw) / float(ww);
    sy = float(ph) / float(wh);
}

void SdlWindow::setFullscreen(bool on) {
    if (m_window) SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::isFullscreen() const {
    return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::present() {
    if (m_renderer) SDL_RenderPresent(m_renderer);
}

}  // namespace engine::sdl

namespace engine::sdl {

bool SdlWindow::vsyncActive() const {
    SDL_RendererInfo info;
    // The software renderer may claim vsync without waiting for anything.
    return m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
           !(info.flags & SDL_RENDERER_SOFTWARE);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    if (!m_window || SDL_GetWindowDisplayMode(m_window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace engine::sdl
