#include "engine/sdl/Runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/resources/TextureStore.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/DesktopFileService.h"
#include "engine/sdl/SdlAudioService.h"
#include "engine/sdl/SdlClipboard.h"
#include "engine/sdl/SdlMessageBox.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextInput.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/sdl/SdlWebViewService.h"
#include "engine/services/Services.h"

namespace engine::sdl {

namespace {
constexpr float kMaxFrameTime = 0.25f;
using Clock = std::chrono::steady_clock;

// The end of the longest run of whole characters of text from at that fits in `room` bytes.
size_t CharactersThatFit(const std::string& text, size_t at, size_t room) {
    size_t end = std::min(text.size(), at + room);
    while (end > at && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

Runner::Runner(RunnerOptions options) : m_options(std::move(options)) {}

Runner::~Runner() {
    if (m_controllerPart) {
        m_input.closeControllers();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (!m_open) return;
    // Whatever still holds textures, sounds or views lets go while their owners exist.
    SceneRunner::shared().reset();
    SpriteFrameStore::shared().clear();
    TextureStore::shared().clear();
    removeServices(ServicesOf(m_services));
    m_services.webViews.reset();  // its pages' textures go back to the loader and renderer, still alive
    m_services.browser.reset();
    m_services.clipboard.reset();
    m_services.textInput.reset();
    m_services.messageBox.reset();
    m_services.audio.reset();
    m_services.http.reset();
    m_services.files.reset();
    m_services.textures.reset();
    m_renderer.reset();
    m_fonts.clear();
}

void Runner::typeText(const std::string& text) {
    // Each event holds less than 32 bytes: the text is cut between characters.
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = CharactersThatFit(text, at, sizeof(SDL_TextInputEvent::text) - 1);
        if (end == at) break;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.timestamp = SDL_GetTicks();
        std::memcpy(e.text.text, text.data() + at, end - at);
        SDL_PushEvent(&e);
        at = end;
    }
}

void Runner::composeText(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.timestamp = SDL_GetTicks();
    const size_t end = CharactersThatFit(text, 0, sizeof(SDL_TextEditingEvent::text) - 1);
    std::memcpy(e.edit.text, text.data(), end);
    SDL_PushEvent(&e);
}

bool Runner::open() {
    if (m_open) return true;
    SdlWindow::Settings ws;
    ws.width = m_options.windowWidth;
    ws.height = m_options.windowHeight;
    ws.fullscreen = m_options.fullscreen;
    ws.vsync = m_options.vsync && m_options.frames == 0;
    ws.title = "Treeline";
    if (!m_window.open(ws)) return false;
    m_renderer = std::make_unique<SdlRenderer>(m_window.sdlRenderer());
    m_services.textures = std::make_unique<SdlTextureLoader>(*m_renderer, m_fonts);
    m_services.files = std::make_unique<DesktopFileService>(
        m_options.assetRoot.empty() ? "./" : m_options.assetRoot, m_options.dataDir);
    m_services.http = std::make_unique<CurlHttpClient>();
    m_services.audio = std::make_unique<SdlAudioService>();
    m_services.messageBox = std::make_unique<SdlMessageBox>(m_window.sdlWindow());
    m_services.textInput = std::make_unique<SdlTextInput>(&m_window);
    SdlWebViewService::Settings webSettings;
    webSettings.timeoutSeconds = m_options.webViewTimeout;
    webSettings.maxBytes = m_options.webViewMaxBytes;
    webSettings.openLink = m_options.openWebLink;  // null: through services().browser
    m_services.webViews = std::make_unique<SdlWebViewService>(webSettings, m_fonts, *m_services.textures);
    m_services.clipboard = std::make_unique<SdlClipboard>();
    m_services.browser = std::make_unique<BrowserOpener>();
    SDL_StopTextInput();  // SDL starts it with the window; entry begins only for a field
    // Game controllers: those plugged in now and later arrive as added-device events.
    m_controllerPart = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_controllerPart) log("runner: no game controllers: %s", SDL_GetError());

    installServices(ServicesOf(m_services));
    m_open = true;
    syncFrameSize();
    return true;
}

void Runner::syncFrameSize() {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the previous frame size, so the view is never given a
    // zero dimension.
    if (!m_window.pixelSize(w, h) || w <= 0 || h <= 0) return;
    View& view = SceneRunner::shared().view();
    if (view.getFrameSize().width != float(w) || view.getFrameSize().height != float(h)) {
        view.setFrameSize(float(w), float(h));
    }
}

void Runner::enterBackground() {
    // Minimising can bring both a minimised and a focus-lost event; this guard makes the
    // application hear of it once.
    if (m_background) return;
    m_background = true;
    // Input in progress is cancelled before the application is told, so no press stays held across
    // the pause.
    m_input.cancelAll(SceneRunner::shared());
    if (m_app) m_app->onEnterBackground();
}

void Runner::enterForeground() {
    if (!m_background) return;
    m_background = false;
    if (m_app) m_app->onEnterForeground();
}

void Runner::handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
        m_redraw = true;  // uncovered, resized, moved: the window needs its pixels again
    }
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            syncFrameSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!m_minimised) enterForeground();
            break;
        default:
            break;
        }
        return;
    case SDL_KEYDOWN: {
        SDL_Keycode key = e.key.keysym.sym;
        bool altEnter = key == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
        if (key == SDLK_F11 || altEnter) {
            if (!e.key.repeat) m_window.toggleFullscreen();
            return;
        }
        break;
    }
    case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_F11) return;
        break;
    default:
        break;
    }
    if (m_services.textInput->handleEvent(e)) return;
    // A dialog or notice in the overlay stands over the web views: they take no input then.
    if (m_services.webViews->handleEvent(e, m_window)) return;
    // In the background the game hears nothing; what was down has been cancelled.
    if (m_background && !m_input.liveTouches()) {
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return;
        default:
            break;
        }
    }
    m_input.handleEvent(e);
}

void Runner::pumpEvents() {
    m_services.webViews->setCovered(SceneRunner::shared().isOverlayShown());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
        if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);  // SDL hands it over
    }
    m_input.flush(SceneRunner::shared());
}

void Runner::step(float dt) {
    pumpEvents();
    m_services.webViews->update();
    m_services.browser->reap();
    SceneRunner::shared().runFrame(std::clamp(dt, 0.0f, kMaxFrameTime));
    m_services.webViews->setCovered(SceneRunner::shared().isOverlayShown());
    int w = 0, h = 0;
    // Lays a page out only when it changed size.
    if (m_window.pixelSize(w, h)) m_services.webViews->buildDrawList(w, h);
}

void Runner::draw() {
    const DrawList& list = SceneRunner::shared().drawList();
    m_renderer->render(list);
    m_renderer->renderOver(m_services.webViews->drawList());
    m_shown = list;
    m_shownWebViews = m_services.webViews->drawList();
    m_redraw = false;
}

void Runner::frame(float dt) {
    if (!open()) return;
    step(dt);
    draw();
}

bool Runner::screenChanged() const {
    if (m_redraw) return true;
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    auto sameList = [&same](const DrawList& now, const DrawList& shown) {
        return now.frameWidth == shown.frameWidth && now.frameHeight == shown.frameHeight &&
               now.clearR == shown.clearR && now.clearG == shown.clearG && now.clearB == shown.clearB &&
               std::memcmp(&now.viewport, &shown.viewport, sizeof now.viewport) == 0 &&
               same(now.vertices, shown.vertices) && same(now.indices, shown.indices) &&
               same(now.commands, shown.commands);
    };
    // The web views' list is rebuilt every step: a page that loaded or scrolled shows as a change.
    return !(sameList(SceneRunner::shared().drawList(), m_shown) &&
             sameList(m_services.webViews->drawList(), m_shownWebViews));
}

void Runner::present() {
    m_window.present();
    ++m_presented;
    // Alerts asked for during the frame come up over it, now that it is on screen.
    if (m_services.messageBox && m_services.messageBox->pending() > 0) m_services.messageBox->showPending();
}

void Runner::redrawLastFrame() {
    // The window needs its pixels again while the SceneRunner is stopped: show the last frame.
    m_renderer->render(SceneRunner::shared().drawList());
    m_renderer->renderOver(m_services.webViews->drawList());
    present();
}

// Returns false before open(), when there is no renderer yet.
bool Runner::screenshot(const std::string& path) const { return m_renderer && m_renderer->savePng(path); }

int Runner::run(AppLifecycle& app) {
    AppLifecycle::_tSurfaceAttributes attrs;
    app.chooseSurface(attrs);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    if (attrs.multisamplingCount > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    }
    if (!open()) return 1;
    // Each launch plays new courses unless a fixed seed was asked for.
    Random::shared().seed(m_options.seed != 0 ? m_options.seed : static_cast<uint32_t>(std::random_device{}()));
    m_app = &app;
    if (!app.onLaunched()) {
        logError("runner: the application did not launch");
        m_app = nullptr;
        return 1;
    }

    SceneRunner& sceneRunner = SceneRunner::shared();
    const bool counted = m_options.frames > 0;
    int framesDone = 0;
    int status = 0;
    auto last = Clock::now();
    while (!m_quit) {
        if (!sceneRunner.isRunningFrames()) {
            // Stopped (in the background): wait for the window to come back, using no CPU.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 100)) {
                bool exposed = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED;
                handle(e);
                if (e.type == SDL_TEXTEDITING_EXT) SDL_free(e.editExt.text);
                pumpEvents();
                if (exposed) redrawLastFrame();
                m_redraw = true;  // whatever changed while stopped shows on the first frame back
            }
            m_services.webViews->update();
            m_services.browser->reap();
            last = Clock::now();
            continue;
        }
        auto start = Clock::now();
        double interval = std::max(0.001, sceneRunner.getFrameInterval());
        float dt = counted ? float(interval) : std::chrono::duration<float>(start - last).count();
        last = start;
        step(dt);
        ++framesDone;
        // A frame that shows what is on screen already is neither drawn nor presented
        // (counted runs draw every frame, for their screenshots).
        const bool show = counted || screenChanged();
        if (show) draw();
        if (counted && framesDone >= m_options.frames) {
            if (!m_options.screenshotPath.empty()) {
                if (screenshot(m_options.screenshotPath)) {
                    log("runner: frame %d written to %s", framesDone, m_options.screenshotPath.c_str());
                } else {
                    status = 1;
                }
            }
            present();
            break;
        }
        if (show) present();
        // Vsync at about the animation rate paces by itself; otherwise wait out the interval,
        // waking at once for an event (input is handled without waiting for the next tick).
        int hz = m_window.refreshRate();
        bool displayPaces = show && m_window.vsyncActive() && hz > 0 && hz <= int(1.0 / interval + 1.5);
        if (!counted && !displayPaces) {
            auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            auto now = Clock::now();
            if (now < due) {
                const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count());
                if (ms > 0 && SDL_WaitEventTimeout(nullptr, ms) == 0 && Clock::now() < due) {
                    std::this_thread::sleep_until(due);
                }
            }
        }
    }
    SceneRunner::shared().reset();
    SpriteFrameStore::shared().clear();
    TextureStore::shared().clear();
    m_services.http->cancelAll();
    m_services.audio->stopAllEffects();
    m_app = nullptr;
    return status;
}

}  // namespace engine::sdl
