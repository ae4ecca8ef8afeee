#pragma once
// Runs an engine::AppLifecycle in a browser tab: installs the browser services,
// launches the application and drives the SceneRunner from the browser's frame
// loop. The page (web/shell.html) holds one canvas filling the window, has the
// resources preloaded under /assets/ and the player's saves mounted under /data/
// (the browser's database, read before the game starts).
//
//   WebRunner(options)         nothing starts yet
//   run(app)                   launch app and hand the frame loop to the browser; returns at once
//                              (the loop goes on after main returns); false when WebGL is missing
//                              or the launch failed
//   requestQuit()              stop the loop after this frame (the page stays as it is)
//   suspend() / resume()       stop the game (as a hidden tab does: onEnterBackground) until resume
//                              (onEnterForeground); showing and hiding the tab in between changes nothing
//   http() / audio() / textInput() / renderer()   the parts
//
// A frame, in order: the canvas follows the window (drawing-buffer pixels = CSS pixels ×
// device pixel ratio), SceneRunner::runFrame(dt) (input queued by the page's events,
// HTTP answers, steps, scene changes, draw list), the draw list drawn with WebGL, web
// views placed. dt is the time since the previous frame, at most 0.25 s. With
// options.fast every frame is one animation interval and frames follow each other
// as fast as the browser runs them, except while an HTTP request waits for its
// answer: then frames follow the display, so that time-outs keep their meaning.
// Mouse (the left button as one finger) and touches become touches; Escape and
// Backspace (outside a text field) are the back key, P and Pause are Pause; the wheel
// scrolls. Game controllers (the Gamepad API, standard layout; polled every frame, so
// they may come and go at any time): A is Space, B the back key, Start Pause. The
// first touch, key or button unlocks sound. A hidden tab calls onEnterBackground
// (held keys and buttons are released), a shown one onEnterForeground. While
// something stands in the SceneRunner's overlay (a dialog), the web views are hidden.
// The drawing buffer has at most options.maxPixelRatio pixels per CSS pixel.
// Measurements for the page: the first drawn frame sets window.treelineFirstFrame
// (milliseconds since navigation); while window.treelineFrameLog is an array, each
// frame pushes the milliseconds its work took (steps, draw list and WebGL calls).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AppLifecycle.h"

namespace engine::web {

class WebAudioService;
class WebBrowser;
class WebClipboard;
class WebFileService;
class WebHttpClient;
class WebMessageBox;
class WebRenderer;
class WebTextInput;
class WebTextureLoader;
class WebViewFrames;

struct WebRunnerOptions {
    std::string canvas = "#canvas";      // CSS selector of the canvas
    std::string assetRoot = "/assets/";  // preloaded resources
    std::string dataDir = "/data/";      // the persistent save directory
    bool fast = false;                   // fixed frame times, unpaced (autoplay)
    uint32_t seed = 0;                   // the shared random generator's seed; 0 = drawn from the browser
    int frames = 0;                      // > 0: stop after this many frames (fixed frame times), the
                                         // last one left on the canvas (screenshots)
    double maxPixelRatio = 0.0;          // > 0: drawing-buffer pixels per CSS pixel at most this
};

class WebRunner {
public:
    explicit WebRunner(WebRunnerOptions options);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    bool run(AppLifecycle& app);
    void requestQuit() { m_quit = true; }
    void suspend();
    void resume();

    WebHttpClient& http() { return *m_services.http; }
    WebAudioService& audio() { return *m_services.audio; }
    WebTextInput& textInput() { return *m_services.textInput; }
    WebRenderer& renderer() { return *m_renderer; }

    // Called by the page's event handlers (file-local call-backs).
    void frame();
    void firstGesture();
    void visibility(bool hidden);
    float pixelScale() const { return m_pixelScale; }

private:
    void syncCanvasSize();
    void installInput();
    void pollGamepads();

    WebRunnerOptions m_options;
    std::unique_ptr<WebRenderer> m_renderer;
    // The services this runner owns and installs (ServicesOf), made by run().
    struct Owned_t {
        std::unique_ptr<WebTextureLoader> textures;
        std::unique_ptr<WebFileService> files;
        std::unique_ptr<WebHttpClient> http;
        std::unique_ptr<WebAudioService> audio;
        std::unique_ptr<WebTextInput> textInput;
        std::unique_ptr<WebViewFrames> webViews;
        std::unique_ptr<WebClipboard> clipboard;
        std::unique_ptr<WebBrowser> browser;
        std::unique_ptr<WebMessageBox> messageBox;
    };
    Owned_t m_services;
    AppLifecycle* m_app = nullptr;
    double m_last = 0.0;
    double m_lastDrawn = 0.0;
    int m_framesRun = 0;
    bool m_drawnOnce = false;
    float m_pixelScale = 1.0f;  // drawing-buffer pixels per CSS pixel
    bool m_quit = false;
    bool m_unlocked = false;
    bool m_hidden = false;
    bool m_suspended = false;
    bool m_paced = true;
    int m_padButtons = 0;  // the controllers' A, B and Start held at the last poll
};

}  // namespace engine::web
