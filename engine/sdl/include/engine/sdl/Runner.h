#pragma once
// Runs an engine::AppLifecycle on the desktop: opens the window, installs the SDL
// services, launches the application and drives the SceneRunner every frame.
//
//   Runner(options)          nothing opens yet
//   run(app)                 seed the shared random generator (options.seed, or the OS's random
//                            source when 0), launch app and loop until the window closes or --frames are done;
//                            returns the process exit code (0, or 1 when opening, launching or the
//                            screenshot failed)
//   open()                   window, renderer and services (run does it); false when SDL cannot start
//   frame(dt)                one frame: events, web views, SceneRunner::runFrame(dt), draw (not presented)
//   framesPresented()        frames shown so far
//   present()                show the frame drawn by frame(), then the alerts asked for during it
//   screenshot(path)         the frame drawn by frame() as a PNG
//   setApplication(app)      the delegate that background and foreground calls go to (run sets it)
//   typeText(utf8)           commit text as the keyboard does: SDL text-input events, taken by the next
//                            frames like typed keys (a scripted player types a name)
//   composeText(utf8)        the text an input method is still composing, as it sends it: one SDL editing
//                            event (cut at 31 bytes, between characters); "" ends the composition
//   requestQuit() / quitRequested()
//   inBackground()           the window is minimised or lost the focus
//   window() / renderer() / fonts() / http() / audio() / textInput() / webViews() / clipboard() / browser() / input()
//                            the parts (clipboard and browser are installed as services().clipboard / .browser)
//   ~Runner()                clears the services it installed and closes everything
//
// A frame, in order: SDL events (text entry first, then web views, then the game's
// touches and keys), web view answers, ended browser programs collected, SceneRunner::runFrame(dt) (input, HTTP answers,
// steps, scene changes, draw list), the draw list rendered, the web views' draw list over it.
// dt is the time since the previous frame, at most 0.25 s; with --frames every frame
// is one animation interval, unpaced, so screenshots are reproducible. Without vsync
// (or faster displays) the loop waits out the rest of the animation interval, woken
// early by any event. A frame whose draw list is the one on screen already (and no
// window event asked for pixels, and the web views draw what they drew before) is
// neither drawn nor presented: a still screen costs a frame step, not a render.
// Losing the focus or being minimised calls onEnterBackground (once);
// getting it back calls onEnterForeground; in between the game hears no
// touches or keys (those down when it left are cancelled). While the SceneRunner is not
// animating (the application stopped it) the loop only waits for events, showing the
// last frame again when the window is uncovered.
// F11 (and Alt+Enter) toggles fullscreen. Game controllers are heard (see SdlInput).
// While something stands in the SceneRunner's overlay (a dialog, a notice), the web
// views are neither drawn nor given input: the overlay is above them.
//
// In main(), create the Runner before the application so that the application's
// destructor still finds the services:
//     engine::sdl::RunnerOptions options;  options.assetRoot = ...;
//     RunnerOptions::parse(argc, argv, options, error);
//     engine::sdl::Runner runner(options);
//     GameApplication app;
//     return runner.run(app);
// After ~Runner every service pointer is null: objects that outlive main() (singletons)
// must not reach services() in their destructors without checking.

#include <memory>
#include <string>

#include "engine/platform/AppLifecycle.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/RunnerOptions.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SystemFonts.h"

union SDL_Event;

namespace engine {
class CurlHttpClient;
}

namespace engine::sdl {

class BrowserOpener;
class DesktopFileService;
class SdlAudioService;
class SdlClipboard;
class SdlMessageBox;
class SdlRenderer;
class SdlTextInput;
class SdlTextureLoader;
class SdlWebViewService;

class Runner {
public:
    explicit Runner(RunnerOptions options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int run(AppLifecycle& app);
    bool open();
    void frame(float dt);
    void present();
    bool screenshot(const std::string& path) const;
    void setApplication(AppLifecycle* app) { m_app = app; }
    void typeText(const std::string& utf8);
    void composeText(const std::string& utf8);
    void requestQuit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }
    bool inBackground() const { return m_background; }
    long framesPresented() const { return m_presented; }

    const RunnerOptions& options() const { return m_options; }
    SdlWindow& window() { return m_window; }
    SdlRenderer* renderer() { return m_renderer.get(); }
    SystemFonts& fonts() { return m_fonts; }
    CurlHttpClient* http() { return m_services.http.get(); }
    SdlAudioService* audio() { return m_services.audio.get(); }
    SdlTextInput* textInput() { return m_services.textInput.get(); }
    SdlWebViewService* webViews() { return m_services.webViews.get(); }
    SdlClipboard* clipboard() { return m_services.clipboard.get(); }
    BrowserOpener* browser() { return m_services.browser.get(); }
    SdlMessageBox* messageBox() { return m_services.messageBox.get(); }
    const SdlInput& input() const { return m_input; }

private:
    void pumpEvents();
    void step(float dt);
    void draw();
    bool screenChanged() const;
    void handle(const SDL_Event& event);
    void enterBackground();
    void enterForeground();
    void syncFrameSize();
    void redrawLastFrame();

    RunnerOptions m_options;
    AppLifecycle* m_app = nullptr;
    SystemFonts m_fonts;
    SdlWindow m_window;
    std::unique_ptr<SdlRenderer> m_renderer;
    // The services this runner owns and installs (ServicesOf), made by open().
    struct Owned_t {
        std::unique_ptr<SdlTextureLoader> textures;
        std::unique_ptr<DesktopFileService> files;
        std::unique_ptr<CurlHttpClient> http;
        std::unique_ptr<SdlAudioService> audio;
        std::unique_ptr<SdlMessageBox> messageBox;
        std::unique_ptr<SdlTextInput> textInput;
        std::unique_ptr<SdlWebViewService> webViews;
        std::unique_ptr<SdlClipboard> clipboard;
        std::unique_ptr<BrowserOpener> browser;
    };
    Owned_t m_services;
    SdlInput m_input{&m_window};
    bool m_open = false;
    bool m_controllerPart = false;  // SDL's game-controller part was started
    bool m_quit = false;
    bool m_background = false;
    bool m_minimised = false;
    bool m_redraw = true;   // the next frame is drawn whatever its draw list
    DrawList m_shown;       // what the window shows
    DrawList m_shownWebViews;  // and over it, what the web views drew
    long m_presented = 0;
};

}  // namespace engine::sdl
