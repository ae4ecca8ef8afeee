#pragma once
// The desktop window and its SDL renderer.
//
//   open(settings)         start SDL video, create the window and a renderer; false (and logged) on failure,
//                          and when SDL found no display (the offscreen driver is taken only when asked
//                          for by SDL_VIDEODRIVER or its hint)
//   fitToDisplay(w, h, bw, bh)   shrink a wanted size to fit bounds bw x bh keeping its aspect (pure)
//   sdlWindow() / sdlRenderer()   the SDL objects (null until open)
//   pixelSize(w, h)        size of the drawing surface in pixels
//   pointToPixel(x, y)     scale of window coordinates (mouse) to drawing-surface pixels
//   setFullscreen(on) / toggleFullscreen() / isFullscreen()   desktop-sized fullscreen
//   present()              show the frame drawn since the last present
//   vsyncActive()          presenting waits for the display
//   refreshRate()          the display's refresh rate in Hz, 0 when unknown
//   offscreen()            true when SDL runs its offscreen or dummy video driver
//   offscreenAsked()       true when SDL_VIDEODRIVER (or its hint) names the offscreen or dummy driver
//   hasGpu()               a GPU render node exists; without one (and without SDL_RENDER_DRIVER set)
//                          open() takes SDL's software renderer rather than GL drawn on the CPU
//
// The window is resizable and high-DPI aware. With vsync asked for, presenting waits
// for the display; the software renderer is used when no accelerated one exists, when
// the machine has no GPU, and always with the offscreen driver.

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class SdlWindow {
public:
    struct Settings {
        int width = 640;               // pixels wanted; shrunk to fit the display
        int height = 1136;
        bool fullscreen = false;
        bool vsync = true;
        bool software = false;         // force the software renderer
        std::string title = "Treeline";
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool open(const Settings& settings);
    static void fitToDisplay(int& width, int& height, int boundsWidth, int boundsHeight);
    SDL_Window* sdlWindow() const { return m_window; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    bool pixelSize(int& width, int& height) const;
    void pointToPixel(float& sx, float& sy) const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool isFullscreen() const;
    void present();
    bool vsyncActive() const;
    int refreshRate() const;
    static bool offscreen();
    static bool offscreenAsked();
    static bool hasGpu();  // a GPU render node (/dev/dri/renderD*) is there

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_video = false;
};

}  // namespace engine::sdl
