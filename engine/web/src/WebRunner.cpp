/*
 * Runs the game inside a browser page: it builds the web services, turns page events into queued
 * scene input and advances the game from the browser's main loop. run() has to come first, because
 * it creates the renderer and services that frame() and the event handlers use. The handlers get
 * the runner as their data pointer and record held fingers and keys in file-level state, which
 * visibility() empties when the tab is hidden. frame() sizes the canvas, polls gamepads, steps the
 * scenes and then draws. suspend(), resume() and visibility() share two flags, so overlapping
 * pauses reach the app as one background and one foreground call.
 */
#include "engine/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"
#include "engine/web/WebAudioService.h"
#include "engine/web/WebFileService.h"
#include "engine/web/WebHttpClient.h"
#include "engine/web/WebPageServices.h"
#include "engine/web/WebRenderer.h"
#include "engine/web/WebTextInput.h"
#include "engine/web/WebTextureLoader.h"
#include "engine/web/WebViewFrames.h"

namespace engine::web {

namespace {

// Longest step in seconds handed to the scenes. After a 3 second stall the game advances by 0.25 s
// instead of jumping ahead.
constexpr float kMaxFrameTime = 0.25f;

// Reports a drawn frame to the page. Work times are kept only if the page itself has made
// treelineFrameLog an array, so ordinary play does not grow a log.
EM_JS(void, treeline_frame_done, (double workMs, int first), {
    if (first) window.treelineFirstFrame = performance.now();
    if (Array.isArray(window.treelineFrameLog)) window.treelineFrameLog.push(workMs);
});

void frameThunk(void* runner) {
    static_cast<WebRunner*>(runner)->frame();
}

// The canvas's top-left corner in the page's client coordinates (CSS pixels).
EM_JS(void, treeline_canvas_origin, (const char* selector, double* x, double* y), {
    const el = document.querySelector(UTF8ToString(selector));
    const r = el ? el.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});

// Fingers (and the mouse, id 0) that are down, with where they were last, so that
// hiding the tab can end them.
struct _tLiveInput {
    // Holds at most one entry per id, because set() overwrites a match before it would append.
    std::vector<Touch::_tPoint> down;
    void set(const Touch::_tPoint& p) {
        for (auto& d : down) {
            if (d.id == p.id) {
                d = p;
                return;
            }
        }
        down.push_back(p);
    }
    bool has(int id) const {
        return std::any_of(down.begin(), down.end(), [id](const Touch::_tPoint& d) { return d.id == id; });
    }
    void drop(int id) {
        std::erase_if(down, [id](const Touch::_tPoint& d) { return d.id == id; });
    }
};
_tLiveInput live;
const char* canvasSelector = "#canvas";

// Converts client coordinates in CSS pixels to canvas pixels. With the canvas at left 100 and a
// pixel scale of 2, clientX 150 becomes (150 - 100) * 2 = 100. The origin is read anew for every
// event, so scrolling or page layout changes cannot leave it stale.
Touch::_tPoint pointOf(const WebRunner& r, int id, double clientX, double clientY) {
    double ox = 0, oy = 0;
    treeline_canvas_origin(canvasSelector, &ox, &oy);
    return Touch::_tPoint{id, static_cast<float>((clientX - ox) * r.pixelScale()),
                          static_cast<float>((clientY - oy) * r.pixelScale())};
}

// Treats the left button as finger 0. Returning EM_FALSE leaves the event to the page, which
// matters because moves and releases are heard on the whole document and must still work outside a
// drag.
EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* r = static_cast<WebRunner*>(data);
    SceneRunner& scenes = SceneRunner::shared();
    Touch::_tPoint p = pointOf(*r, 0, e->clientX, e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // A second press while finger 0 is still down is ignored, so each Began is matched by one
        // end.
        if (e->button != 0 || live.has(0)) return EM_FALSE;
        r->firstGesture();
        live.set(p);
        scenes.queueTouches(Touch::Phase::Began, {p});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (!live.has(0)) return EM_FALSE;
        live.set(p);
        scenes.queueTouches(Touch::Phase::Moved, {p});
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // A release counts only if its press began on the canvas and was not already cancelled by
        // hiding the tab.
        if (e->button != 0 || !live.has(0)) return EM_FALSE;
        live.drop(0);
        scenes.queueTouches(Touch::Phase::Ended, {p});
    }
    return EM_TRUE;
}

// Sends the changed fingers of one touch event to the scenes as a single batch. Browser
// identifiers are folded below 1000000 and shifted by one, so identifier 0 becomes id 1 and cannot
// clash with the mouse.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* r = static_cast<WebRunner*>(data);
    r->firstGesture();
    Touch::Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Touch::Phase::Began
                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Touch::Phase::Moved
                         : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Touch::Phase::Ended
                                                              : Touch::Phase::Cancelled;
    std::vector<Touch::_tPoint> points;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that merely remain down; queueing those would repeat a
        // phase they did not go through.
        if (!t.isChanged) continue;
        // Finger ids start above the mouse's 0.
        Touch::_tPoint p = pointOf(*r, 1 + static_cast<int>(t.identifier % 1000000), t.clientX, t.clientY);
        if (phase == Touch::Phase::Began || phase == Touch::Phase::Moved) live.set(p);
        else live.drop(p.id);
        points.push_back(p);
    }
    if (!points.empty()) SceneRunner::shared().queueTouches(phase, std::move(points));
    return EM_TRUE;
}

// Maps the browser's key name to a game key. Other means the game has no use for the key, and
// onKey() then leaves it to the browser.
KeyCode keyOf(const char* key) {
    if (!std::strcmp(key, "Escape") || !std::strcmp(key, "Backspace") || !std::strcmp(key, "GoBack") ||
        !std::strcmp(key, "BrowserBack")) {
        return KeyCode::Back;
    }
    if (!std::strcmp(key, "Enter")) return KeyCode::Enter;
    if (!std::strcmp(key, " ")) return KeyCode::Space;
    if (!std::strcmp(key, "ArrowLeft")) return KeyCode::Left;
    if (!std::strcmp(key, "ArrowRight")) return KeyCode::Right;
    if (!std::strcmp(key, "ArrowUp")) return KeyCode::Up;
    if (!std::strcmp(key, "ArrowDown")) return KeyCode::Down;
    if (!std::strcmp(key, "ContextMenu")) return KeyCode::Menu;
    // Both letter cases are matched because the key name changes with Shift and Caps Lock.
    if (!std::strcmp(key, "p") || !std::strcmp(key, "P") || !std::strcmp(key, "Pause")) return KeyCode::Pause;
    return KeyCode::Other;
}

// Keys held now (by their name), so that hiding the tab can release them.
std::vector<std::string> heldKeys;

// The buttons held on every game controller together, in the standard layout:
// bit 0 A (button 0), bit 1 B (button 1), bit 2 Start (button 9).
EM_JS(int, treeline_gamepad_buttons, (), {
    if (!navigator.getGamepads) return 0;
    let mask = 0;
    const pads = navigator.getGamepads();
    for (let i = 0; i < pads.length; ++i) {
        const p = pads[i];
        // The browser's list can contain null for empty slots.
        if (!p || !p.connected) continue;
        // The length test covers pads with fewer buttons, and the value test accepts analogue
        // buttons pushed more than halfway.
        const down = (n) => p.buttons.length > n && (p.buttons[n].pressed || p.buttons[n].value > 0.5);
        if (down(0)) mask |= 1;
        if (down(1)) mask |= 2;
        if (down(9)) mask |= 4;
    }
    return mask;
});

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    auto* r = static_cast<WebRunner*>(data);
    // Keys typed into the text field belong to it.
    if (r->textInput().activeClient()) return EM_FALSE;
    r->firstGesture();
    KeyCode key = keyOf(e->key);
    if (key == KeyCode::Other) return EM_FALSE;
    // Auto-repeat is swallowed without being queued: the scenes see one press, and the page still
    // does not scroll.
    if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return EM_TRUE;
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Held keys are looked up by name rather than by KeyCode, so Escape and Backspace are tracked
    // separately although both map to Back.
    auto held = std::find(heldKeys.begin(), heldKeys.end(), std::string(e->key));
    if (pressed && held == heldKeys.end()) heldKeys.push_back(e->key);
    if (!pressed) {
        if (held == heldKeys.end()) return EM_TRUE;  // released already when the tab was hidden
        heldKeys.erase(held);
    }
    SceneRunner::shared().queueKey(key, pressed);
    return EM_TRUE;  // no page scrolling or history navigation
}

// Converts wheel movement to steps: 100 pixels, 3 lines or 1 page make one step. The sign is
// flipped, so a downward deltaY of 200 pixels is queued as -2.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void* data) {
    auto* r = static_cast<WebRunner*>(data);
    double steps = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0
                   : e->deltaMode == DOM_DELTA_LINE ? e->deltaY / 3.0
                                                     : e->deltaY;
    // A purely sideways wheel movement has no vertical delta and is left to the page.
    if (steps == 0.0) return EM_FALSE;
    // targetX and targetY are already relative to the canvas, so unlike in pointOf() no origin is
    // subtracted.
    Vec2 at(static_cast<float>(e->mouse.targetX) * r->pixelScale(), static_cast<float>(e->mouse.targetY) * r->pixelScale());
    SceneRunner::shared().queueScroll(at, static_cast<float>(-steps));
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<WebRunner*>(data)->visibility(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebRunner::WebRunner(WebRunnerOptions options) : m_options(std::move(options)) {}

WebRunner::~WebRunner() {
    // Done in the destructor body because the service objects in m_services are destroyed only
    // after it ends.
    removeServices(ServicesOf(m_services));
}

void WebRunner::installInput() {
    const char* canvas = m_options.canvas.c_str();
    // This borrows the string's buffer, so m_options.canvas must not change while handlers can
    // still run.
    canvasSelector = canvas;
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Moves and releases are heard on the whole page, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    // Touch events keep going to the element where the finger landed, so listening on the canvas
    // is enough even when a finger slides off it.
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    // Keys are heard on the window, so the canvas does not need the keyboard focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_wheel_callback(canvas, this, EM_TRUE, onWheel);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
}

// The browser sends no events for gamepad buttons, so each frame compares the held bits with the
// previous ones and queues the differences. If the mask goes from 1 to 3, only bit 1 changed and a
// Back press is queued.
void WebRunner::pollGamepads() {
    // Indexed by the bit numbers of treeline_gamepad_buttons(); the two orders have to stay in
    // step.
    static const KeyCode kButtons[] = {KeyCode::Space, KeyCode::Back, KeyCode::Pause};
    const int mask = m_hidden ? 0 : treeline_gamepad_buttons();
    for (int bit = 0; bit < 3; ++bit) {
        const bool now = (mask & (1 << bit)) != 0, before = (m_padButtons & (1 << bit)) != 0;
        if (now == before) continue;
        if (now) firstGesture();
        SceneRunner::shared().queueKey(kButtons[bit], now);  // a pad that went away releases its buttons
    }
    m_padButtons = mask;
}

// Matches the canvas's pixel size to its size on the page. A 400 by 300 CSS pixel canvas on a
// ratio 3 display with maxPixelRatio 2 gets 800 by 600 pixels and a scale of 2.
void WebRunner::syncCanvasSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(m_options.canvas.c_str(), &cssW, &cssH);
    // An element without layout reports zero size. The previous size is kept, which also avoids a
    // division by zero below.
    if (cssW <= 0 || cssH <= 0) return;
    double ratio = emscripten_get_device_pixel_ratio();
    // A maxPixelRatio of 0 or less means no limit.
    if (m_options.maxPixelRatio > 0.0 && ratio > m_options.maxPixelRatio) ratio = m_options.maxPixelRatio;
    int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Taken from the rounded width rather than from ratio, so pointer positions agree with the
    // real canvas pixels.
    m_pixelScale = static_cast<float>(w / cssW);
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(m_options.canvas.c_str(), &cw, &ch);
    // Setting a canvas's size clears it even when the value is the same, so it is set only on a
    // change.
    if (cw != w || ch != h) emscripten_set_canvas_element_size(m_options.canvas.c_str(), w, h);
    View& view = SceneRunner::shared().view();
    if (view.getFrameSize().width != float(w) || view.getFrameSize().height != float(h)) {
        view.setFrameSize(float(w), float(h));
        // The frames are page elements placed from the canvas's rectangle and pixel size, so they
        // must be placed again after a change.
        if (m_services.webViews) m_services.webViews->repositionAll();
    }
}

// Returns false if the renderer cannot open or the app declines to launch. On success it returns
// at once while the loop goes on, so this object and the app must outlive the call.
bool WebRunner::run(AppLifecycle& app) {
    m_renderer = std::make_unique<WebRenderer>(m_options.canvas.c_str());
    if (!m_renderer->open()) return false;
    // The loader uploads through this renderer, so the renderer has to exist first.
    m_services.textures = std::make_unique<WebTextureLoader>(*m_renderer);
    m_services.files = std::make_unique<WebFileService>(m_options.assetRoot, m_options.dataDir);
    m_services.http = std::make_unique<WebHttpClient>();
    m_services.audio = std::make_unique<WebAudioService>();
    m_services.textInput = std::make_unique<WebTextInput>();
    m_services.webViews = std::make_unique<WebViewFrames>();
    m_services.clipboard = std::make_unique<WebClipboard>();
    m_services.browser = std::make_unique<WebBrowser>();
    m_services.messageBox = std::make_unique<WebMessageBox>();
    installServices(ServicesOf(m_services));

    // Each page load plays new courses unless a fixed seed was asked for.
    Random::shared().seed(m_options.seed != 0 ? m_options.seed : static_cast<uint32_t>(std::random_device{}()));
    // Sized before onLaunched(), so the app can lay out its first scene against the real view.
    syncCanvasSize();
    installInput();
    // Until this is set, suspend(), resume() and visibility() do nothing.
    m_app = &app;
    if (!app.onLaunched()) {
        logError("web: the game did not start");
        return false;
    }
    // Read after launching, so loading time is not counted in the first frame's step.
    m_last = emscripten_get_now();
    // A limited run is always unpaced.
    if (m_options.frames > 0) m_options.fast = true;
    m_paced = !m_options.fast;
    emscripten_set_main_loop_arg(frameThunk, this, 0, 0);
    // Timing can be changed only once a main loop exists, hence after the call above.
    if (m_options.fast) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
    return true;
}

// One main-loop callback. It may step the scenes without drawing, and in fast mode it uses the
// fixed frame interval instead of measured time.
void WebRunner::frame() {
    if (m_quit) {
        emscripten_cancel_main_loop();
        return;
    }
    SceneRunner& scenes = SceneRunner::shared();
    double now = emscripten_get_now();
    const bool counted = m_options.frames > 0;
    float dt = static_cast<float>((now - m_last) / 1000.0);
    // Updated even when the scenes are stopped, so the first step after a stop is not one long
    // jump.
    m_last = now;
    if (m_options.fast) {
        dt = static_cast<float>(scenes.getFrameInterval());
        // While an answer is awaited, frames follow the display so that time-outs keep their meaning.
        bool waiting = m_services.http->pending() > 0 && !counted;
        if (waiting != m_paced) {
            // Remembers the current timing, so the loop is switched only when waiting starts or
            // ends.
            m_paced = waiting;
            emscripten_set_main_loop_timing(waiting ? EM_TIMING_RAF : EM_TIMING_SETIMMEDIATE, 1);
        }
    }
    syncCanvasSize();
    if (!scenes.isRunningFrames()) return;
    pollGamepads();
    scenes.runFrame(std::clamp(dt, 0.0f, kMaxFrameTime));
    // Page frames sit above the canvas and would hide an overlay drawn inside it.
    m_services.webViews->setCovered(scenes.isOverlayShown());
    ++m_framesRun;
    const bool last = counted && m_framesRun >= m_options.frames;
    // Unpaced frames are drawn at most as often as the display shows them.
    if (!last && m_options.fast && !m_paced && now - m_lastDrawn < 1000.0 / 60.0) return;
    m_lastDrawn = now;
    m_renderer->render(scenes.drawList());
    treeline_frame_done(emscripten_get_now() - now, m_drawnOnce ? 0 : 1);
    m_drawnOnce = true;
    // The loop is cancelled at the next callback, after this last frame has been drawn.
    if (last) m_quit = true;
}

// Browsers keep audio silent until the player interacts with the page, so the input handlers call
// this and only the first call unlocks it.
void WebRunner::firstGesture() {
    if (m_unlocked) return;
    m_unlocked = true;
    m_services.audio->unlock();
}

void WebRunner::suspend() {
    if (m_suspended || !m_app) return;
    m_suspended = true;
    // If the tab is hidden, the app was already told by visibility().
    if (!m_hidden) m_app->onEnterBackground();
}

void WebRunner::resume() {
    if (!m_suspended || !m_app) return;
    m_suspended = false;
    // Keeps the paused time out of the next step.
    m_last = emscripten_get_now();
    if (!m_hidden) m_app->onEnterForeground();
}

void WebRunner::visibility(bool hidden) {
    if (hidden == m_hidden || !m_app) return;
    if (m_suspended) {
        m_hidden = hidden;  // the game stays stopped until resume()
        return;
    }
    // Must be set before pollGamepads() below, which reads it to treat every button as released.
    m_hidden = hidden;
    if (hidden) {
        if (!live.down.empty()) {
            // The matching releases may never reach a hidden page, so held fingers are cancelled
            // here.
            SceneRunner::shared().queueTouches(Touch::Phase::Cancelled, live.down);
            live.down.clear();
        }
        for (const std::string& key : heldKeys) SceneRunner::shared().queueKey(keyOf(key.c_str()), false);
        heldKeys.clear();
        pollGamepads();  // hidden: every button counts as released
        m_app->onEnterBackground();
    } else {
        m_last = emscripten_get_now();
        m_app->onEnterForeground();
    }
}

}  // namespace engine::web
