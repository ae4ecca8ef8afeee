/*
 * Shows web pages as simple framed panels: the page itself is never rendered, only its title, or
 * its host when there is no title. fetch() requests the page, update() lets the HTTP client
 * deliver its answers, and draw() paints the visible views. handleEvent() turns a press and
 * release on the same panel into opening the address in a browser. Views are known by id across
 * these steps, because a view can be destroyed while its request or a press on it is still
 * pending.
 */
#include "engine/sdl/SdlWebViewService.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/sdl/SystemFonts.h"
#include "engine/services/Services.h"

namespace engine::sdl {

namespace {
constexpr double kConnectTimeout = 10.0;
constexpr double kReadTimeout = 20.0;

std::string hostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return url;
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
}  // namespace

SdlWebViewService::SdlWebViewService(CurlHttpClient::Settings http, Browser* browser)
    : m_http(std::move(http)), m_browser(browser) {}

// Pending requests hold callbacks that capture this, so they are cancelled before the views go.
// Texture pointers are raw and need the explicit release, while their renderer still exists.
SdlWebViewService::~SdlWebViewService() {
    m_http.cancelAll();
    releaseTextures();
}

// The service owns the view, and the returned pointer is good until destroy() or the end of the
// service.
WebView* SdlWebViewService::create() {
    uint64_t id = m_nextId++;
    Panel_t panel;
    panel.view.reset(new SdlWebView(*this, id));
    SdlWebView* view = panel.view.get();
    m_views.emplace(id, std::move(panel));
    return view;
}

// An unknown pointer changes nothing. A press held on the view is forgotten, so that later motion
// and the release are not claimed for a view that is gone.
void SdlWebViewService::destroy(WebView* view) {
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        if (it->second.view.get() != view) continue;
        if (it->second.text) SDL_DestroyTexture(it->second.text);
        if (m_pressed == it->first) m_pressed = 0;
        m_views.erase(it);
        return;
    }
}

void SdlWebViewService::fetch(SdlWebView& view, uint64_t generation) {
    HttpRequest request;
    request.url = view.url();
    request.connectTimeout = kConnectTimeout;
    request.readTimeout = kReadTimeout;
    request.tag = "webview";
    request.headers = {{"Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5"}};
    uint64_t id = view.m_id;
    // The callback keeps the id instead of the view reference and looks it up again, since the
    // view may be gone by then. generation goes back to loaded() as it was given to fetch().
    request.onAnswer = [this, id, generation](const HttpAnswer& answer) {
        auto it = m_views.find(id);
        if (it == m_views.end()) return;  // destroyed while loading
        bool ok = answer.succeeded && answer.status >= 200 && answer.status < 300;
        it->second.view->loaded(generation, ok, ok ? SdlWebView::titleOf(answer.body) : std::string());
    };
    m_http.get(std::move(request));
}

void SdlWebViewService::update() {
    m_http.dispatchAnswers();
}

// x and y are renderer pixels. The right and bottom edges are exclusive: a view at x 10 with width
// 100 covers 10 to 109. draw() walks m_views in the same order, so the view painted last is the
// one hit.
SdlWebView* SdlWebViewService::viewAt(int x, int y, const SdlWindow& window) {
    int fw = 0, fh = 0;
    if (!window.pixelSize(fw, fh)) return nullptr;
    SdlWebView* hit = nullptr;
    for (auto& [id, panel] : m_views) {  // the last created is on top
        int rx, ry, rw, rh;
        if (panel.view->isVisible() && panel.view->rectIn(fw, fh, rx, ry, rw, rh) && x >= rx && y >= ry &&
            x < rx + rw && y < ry + rh) {
            hit = panel.view.get();
        }
    }
    return hit;
}

// Returns true when the event belongs to a web view and should go no further. A press on a view
// claims the motion and the release that follow, wherever they happen.
bool SdlWebViewService::handleEvent(const SDL_Event& e, const SdlWindow& window) {
    // Mouse events come in window points but views are laid out in pixels. With 800 points across
    // 1600 pixels sx is 2, and a click at 100 lands on pixel 200.
    float sx = 1.0f, sy = 1.0f;
    window.pointToPixel(sx, sy);
    int fw = 0, fh = 0;
    window.pixelSize(fw, fh);
    bool down = false, up = false;
    int x = 0, y = 0;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse event; the finger cases below already handle that
        // tap.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        down = e.type == SDL_MOUSEBUTTONDOWN;
        up = !down;
        x = static_cast<int>(e.button.x * sx);
        y = static_cast<int>(e.button.y * sy);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
        down = e.type == SDL_FINGERDOWN;
        up = !down;
        // Finger positions run from 0 to 1 across the window, so 0.5 on a frame 1080 wide is pixel
        // 540.
        x = static_cast<int>(e.tfinger.x * float(fw));
        y = static_cast<int>(e.tfinger.y * float(fh));
        break;
    case SDL_MOUSEMOTION:
        return m_pressed != 0 && e.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_FINGERMOTION:
        return m_pressed != 0;
    default:
        return false;
    }
    SdlWebView* view = viewAt(x, y, window);
    if (down) {
        if (!view) return false;
        m_pressed = view->m_id;
        return true;
    }
    if (up && m_pressed != 0) {
        bool same = view && view->m_id == m_pressed;
        // Cleared before the browser is called, so the press is over whether or not anything
        // opens.
        m_pressed = 0;
        if (same && !view->url().empty()) {
            Browser* browser = m_browser ? m_browser : services().browser;
            if (browser) browser->open(view->url());
            else log("webview: no browser to open %s", view->url().c_str());
        }
        return true;
    }
    return false;
}

void SdlWebViewService::draw(SDL_Renderer* renderer, SystemFonts& fonts, int frameWidth, int frameHeight) {
    if (!renderer) return;
    // A texture belongs to the renderer that made it, so a new renderer means dropping them all;
    // the loop below makes them again.
    if (renderer != m_textureRenderer) {
        releaseTextures();
        m_textureRenderer = renderer;
    }
    for (auto& [id, panel] : m_views) {
        SdlWebView& view = *panel.view;
        int x, y, w, h;
        if (!view.isVisible() || !view.rectIn(frameWidth, frameHeight, x, y, w, h)) continue;
        SDL_Rect area{x, y, w, h};
        SDL_RenderSetClipRect(renderer, &area);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 246, 246, 242, 255);
        SDL_RenderFillRect(renderer, &area);
        // A sixtieth of the shorter side, at least one pixel: 600 by 300 gives 5. The frame is
        // that many nested one-pixel outlines.
        int border = std::max(1, std::min(w, h) / 60);
        SDL_SetRenderDrawColor(renderer, 70, 70, 70, 255);
        for (int i = 0; i < border; ++i) {
            SDL_Rect r{x + i, y + i, w - 2 * i, h - 2 * i};
            SDL_RenderDrawRect(renderer, &r);
        }

        std::string text = !view.title().empty() ? view.title() : hostOf(view.url());
        if (!view.lastLoadFinished()) text = "\xE2\x80\xA6";  // an ellipsis while loading
        int size = std::clamp(h / 3, 10, 32);
        // The text is rendered again only when its content or size changes. A missing texture, as
        // after a font failure, is tried again on each draw.
        if (!panel.text || panel.textOf != text || panel.textHeight != size) {
            if (panel.text) SDL_DestroyTexture(panel.text);
            panel.text = nullptr;
            panel.textOf = text;
            panel.textHeight = size;
            TTF_Font* font = text.empty() ? nullptr : fonts.font("Arial-BoldMT", size);
            SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
            if (s) {
                panel.text = SDL_CreateTextureFromSurface(renderer, s);
                SDL_FreeSurface(s);
            }
        }
        if (panel.text) {
            int tw = 0, th = 0;
            SDL_QueryTexture(panel.text, nullptr, nullptr, &tw, &th);
            // Centres the text, but never starts it left of two border widths. In a panel 200 wide
            // with border 2, text 300 wide starts at 4 instead of -50, and the clip rectangle cuts
            // its right end.
            SDL_Rect dst{x + std::max(border * 2, (w - tw) / 2), y + (h - th) / 2, tw, th};
            SDL_SetTextureBlendMode(panel.text, SDL_BLENDMODE_BLEND);
            // The colour mod multiplies, and the glyphs were rendered white, so this becomes their
            // exact colour.
            SDL_SetTextureColorMod(panel.text, 40, 40, 48);
            SDL_RenderCopy(renderer, panel.text, nullptr, &dst);
        }
    }
    // The clip rectangle is renderer state; left in place it would cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlWebViewService::releaseTextures() {
    for (auto& [id, panel] : m_views) {
        if (panel.text) SDL_DestroyTexture(panel.text);
        panel.text = nullptr;
    }
    m_textureRenderer = nullptr;
}

}  // namespace engine::sdl
