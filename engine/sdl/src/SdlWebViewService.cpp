/*
 * Hosts web views inside the game window: it owns the views, fetches their pages and images,
 * routes pointer input to them and builds the DrawList that shows them. Answers reach the views
 * when update is called, looked up by view id rather than by pointer. Input and drawing share the
 * frame size last seen by handleEvent or buildDrawList, so hits are tested against the same
 * rectangles that are drawn. While covered, the service takes no input and draws nothing.
 */
#include "engine/sdl/SdlWebViewService.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/Browser.h"
#include "engine/services/Services.h"

namespace engine::sdl {

namespace {

CurlHttpClient::Settings httpSettings(const SdlWebViewService::Settings& s) {
    CurlHttpClient::Settings http;
    // A limit of 0 is passed on as one byte, so the client is not given 0 itself.
    http.maxBodyBytes = s.maxBytes == 0 ? 1 : s.maxBytes;
    http.maxTransferSeconds = s.timeoutSeconds;
    return http;
}

// A width of -1 marks "no overlap", because 0 in a clip means "not clipped".
ClipRect meet(const ClipRect& a, const ClipRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return ClipRect{x0, y0, -1, -1};
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// m_http reads m_settings, as the parameter has been moved from by then; m_settings must therefore
// be declared before m_http in the class.
SdlWebViewService::SdlWebViewService(Settings settings, SystemFonts& fonts, SdlTextureLoader& textures)
    : m_settings(std::move(settings)), m_fonts(fonts), m_textures(textures), m_http(httpSettings(m_settings)) {}

SdlWebViewService::~SdlWebViewService() {
    // Comes first because the answer callbacks hold this and look up m_views.
    m_http.cancelAll();
    m_views.clear();
}

// The service keeps ownership, and the returned pointer is valid until destroy or the service's
// end. Ids must not be 0, which means "nothing pressed" in m_pressed.
WebView* SdlWebViewService::create() {
    uint64_t id = m_nextId++;
    std::unique_ptr<SdlWebView> view(new SdlWebView(*this, id));
    SdlWebView* raw = view.get();
    m_views.emplace(id, std::move(view));
    return raw;
}

void SdlWebViewService::destroy(WebView* view) {
    for (auto it = m_views.begin(); it != m_views.end(); ++it) {
        if (it->second.get() != view) continue;
        // Otherwise moves and releases would still be swallowed for a view that is gone.
        if (m_pressed == it->first) m_pressed = 0;
        m_views.erase(it);
        return;
    }
}

SdlWebView* SdlWebViewService::find(uint64_t id) {
    auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second.get();
}

std::unique_ptr<HtmlPage> SdlWebViewService::makePage() { return std::make_unique<HtmlPage>(m_fonts, m_textures); }

// Starts a request and returns. The generation is handed back unchanged with the answer, so the
// view can tell which load it belongs to.
void SdlWebViewService::fetch(uint64_t viewId, uint64_t generation, const std::string& url, bool isPage) {
    HttpRequest request;
    request.url = url;
    // Connecting may not outlast the whole allowance: 30 seconds to connect and 10 in total gives
    // 10.
    request.connectTimeout = std::min(m_settings.connectSeconds, m_settings.timeoutSeconds);
    request.readTimeout = m_settings.timeoutSeconds;
    request.tag = isPage ? "webview page" : "webview image";
    request.headers = {{"Accept", isPage ? "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5"
                                         : "image/png,image/jpeg,image/gif;q=0.9,*/*;q=0.5"}};
    request.onAnswer = [this, viewId, generation, url, isPage](const HttpAnswer& answer) {
        SdlWebView* view = find(viewId);
        if (!view) return;  // destroyed while loading
        // Only a 2xx status counts as success. A 404 gives the reason "HTTP 404", and a failed
        // transfer gives the client's error or "no answer".
        bool ok = answer.succeeded && answer.status >= 200 && answer.status < 300;
        std::string why;
        if (!answer.succeeded) why = answer.error.empty() ? "no answer" : answer.error;
        else if (!ok) why = "HTTP " + std::to_string(answer.status);
        if (isPage) view->pageArrived(generation, ok, answer.body, why);
        else view->imageArrived(generation, url, ok, answer.body, why);
    };
    m_http.get(std::move(request));
}

void SdlWebViewService::laidOut(SdlWebView& view) {
    int x, y, w, h;
    // Before a frame size is known there is nothing to fit to; buildDrawList does it then.
    if (m_frameWidth > 0 && view.rectIn(m_frameWidth, m_frameHeight, x, y, w, h)) view.fit(w, h);
}

void SdlWebViewService::update() { m_http.dispatchAnswers(); }

void SdlWebViewService::setCovered(bool covered) {
    // A press in progress is dropped, so uncovering does not resume an old drag or click.
    if (covered && !m_covered) {
        m_pressed = 0;
        m_dragging = false;
    }
    m_covered = covered;
}

SdlWebView* SdlWebViewService::viewAt(int x, int y) {
    SdlWebView* hit = nullptr;
    for (auto& [id, view] : m_views) {  // the last created is on top
        int rx, ry, rw, rh;
        // Right and bottom edges are exclusive: x 100 with width 50 covers 100 to 149.
        if (view->isVisible() && view->rectIn(m_frameWidth, m_frameHeight, rx, ry, rw, rh) && x >= rx &&
            y >= ry && x < rx + rw && y < ry + rh) {
            hit = view.get();
        }
    }
    return hit;
}

void SdlWebViewService::openLink(const std::string& url) {
    if (m_settings.openLink) {
        m_settings.openLink(url);
        return;
    }
    Browser* browser = services().browser;
    if (browser) browser->open(url);
    else logWarning("webview: no browser to open %s", url.c_str());
}

void SdlWebViewService::pointer(bool down, bool up, bool motion, int x, int y) {
    if (down) {
        SdlWebView* view = viewAt(x, y);
        if (!view) return;
        m_pressed = view->m_id;
        m_pressX = x;
        m_pressY = y;
        // Drags are measured from this starting scroll, not from the previous move.
        m_pressScroll = view->scrollY();
        m_dragging = false;
        return;
    }
    SdlWebView* view = m_pressed ? find(m_pressed) : nullptr;
    if (motion) {
        if (!view || !view->scrollEnabled()) return;
        // Once either axis has moved kDragPixels, the press stays a drag even if the pointer comes
        // back.
        if (!m_dragging && std::abs(y - m_pressY) < kDragPixels && std::abs(x - m_pressX) < kDragPixels) return;
        m_dragging = true;
        // The wanted scroll is worked out from the press, then the current one is subtracted.
        // Pressed at y 200 with scroll 40 and now at 170, the target is 70, so the first call
        // scrolls by 30. Limits applied inside the view thus do not add up to an error.
        view->scrollBy(m_pressScroll - (y - m_pressY) - view->scrollY());
        return;
    }
    if (up) {
        // Cleared before the checks, so each way out ends the press.
        m_pressed = 0;
        if (!view || m_dragging || !view->page()) return;
        int rx, ry, rw, rh;
        if (!view->isVisible() || !view->rectIn(m_frameWidth, m_frameHeight, rx, ry, rw, rh)) return;
        // A click counts only if released over the view it began on, with no other view now on
        // top.
        if (viewAt(x, y) != view) return;
        // Converts to page coordinates: a view at (20, 100) scrolled by 60 and released at (50,
        // 130) gives (30, 90).
        std::string link = view->m_page->click(x - rx, y - ry + view->scrollY());
        if (!link.empty()) openLink(link);
    }
}

// Returns true when a view used the event, so the caller can keep it from the game. A press must
// land on a view, but after that its moves and release are taken even outside it.
bool SdlWebViewService::handleEvent(const SDL_Event& e, const SdlWindow& window) {
    if (m_covered) return false;
    float sx = 1.0f, sy = 1.0f;
    window.pointToPixel(sx, sy);
    int fw = 0, fh = 0;
    if (window.pixelSize(fw, fh)) {
        m_frameWidth = fw;
        m_frameHeight = fh;
    }
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (!down && m_pressed == 0) return false;
        int x = static_cast<int>(e.button.x * sx), y = static_cast<int>(e.button.y * sy);
        if (down && !viewAt(x, y)) return false;
        pointer(down, !down, false, x, y);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        if (!down && m_pressed == 0) return false;
        int x = static_cast<int>(e.tfinger.x * float(fw)), y = static_cast<int>(e.tfinger.y * float(fh));
        if (down && !viewAt(x, y)) return false;
        pointer(down, !down, false, x, y);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (m_pressed == 0 || e.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer(false, false, true, static_cast<int>(e.motion.x * sx), static_cast<int>(e.motion.y * sy));
        return true;
    case SDL_FINGERMOTION:
        if (m_pressed == 0) return false;
        pointer(false, false, true, static_cast<int>(e.tfinger.x * float(fw)),
                static_cast<int>(e.tfinger.y * float(fh)));
        return true;
    case SDL_MOUSEWHEEL: {
        SdlWebView* view = viewAt(static_cast<int>(float(e.wheel.mouseX) * sx), static_cast<int>(float(e.wheel.mouseY) * sy));
        if (!view) return false;
        if (view->scrollEnabled()) {
            // A flipped wheel reports reversed signs, which this undoes. Positive steps mean wheel
            // up and so lower the scroll offset.
            int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            view->scrollBy(-steps * kWheelPixels);
        }
        // Taken even when scrolling is off, so the wheel does not act on what lies behind the
        // view.
        return true;
    }
    default:
        return false;
    }
}

// The returned list is a member that is refilled by the next call, so it must be used or copied
// before then.
const DrawList& SdlWebViewService::buildDrawList(int frameWidth, int frameHeight) {
    m_frameWidth = frameWidth;
    m_frameHeight = frameHeight;
    m_list.clear();
    m_list.frameWidth = frameWidth;
    m_list.frameHeight = frameHeight;
    m_list.viewport = ClipRect{};
    if (m_covered) return m_list;
    for (auto& [id, view] : m_views) {
        int x, y, w, h;
        if (!view->isVisible() || !view->rectIn(frameWidth, frameHeight, x, y, w, h)) continue;
        // Comes before the quads are read, so that a layout changed by the new size shows in this
        // frame.
        view->fit(w, h);
        const HtmlPage* page = view->page();
        if (!page) continue;
        const ClipRect area{x, y, w, h};
        const float dx = float(x), dy = float(y - view->scrollY());
        for (const HtmlPage::Quad_t& q : page->quads()) {
            if (q.y + dy >= float(y + h) || q.y + q.h + dy <= float(y)) continue;  // outside the view
            ClipRect clip = area;
            if (q.clip.w != 0) {
                // The quad's clip is in page coordinates. With the view at y 100, height 200 and
                // scroll 90, a clip at 50 of height 100 moves to 60..160, and 100..160 remains.
                clip = meet(area, ClipRect{q.clip.x + x, q.clip.y + y - view->scrollY(), q.clip.w, q.clip.h});
                if (clip.w < 0) continue;
            }
            DrawCommand* cmd = m_list.commands.empty() ? nullptr : &m_list.commands.back();
            // Neighbouring quads with the same texture and clip extend one command. Only the last
            // command is compared, so the page's drawing order holds and each command's indices
            // stay contiguous.
            if (!cmd || cmd->texture != q.texture || cmd->clip.x != clip.x || cmd->clip.y != clip.y ||
                cmd->clip.w != clip.w || cmd->clip.h != clip.h) {
                DrawCommand next;
                next.texture = q.texture;
                next.clip = clip;
                next.firstIndex = static_cast<uint32_t>(m_list.indices.size());
                m_list.commands.push_back(next);
                // Taken anew because push_back may have moved the commands.
                cmd = &m_list.commands.back();
            }
            const uint32_t base = static_cast<uint32_t>(m_list.vertices.size());
            const float x0 = q.x + dx, y0 = q.y + dy, x1 = x0 + q.w, y1 = y0 + q.h;
            m_list.vertices.push_back({x0, y0, q.u0, q.v0, q.r, q.g, q.b, q.a});
            m_list.vertices.push_back({x1, y0, q.u1, q.v0, q.r, q.g, q.b, q.a});
            m_list.vertices.push_back({x0, y1, q.u0, q.v1, q.r, q.g, q.b, q.a});
            m_list.vertices.push_back({x1, y1, q.u1, q.v1, q.r, q.g, q.b, q.a});
            // The corners are top left, top right, bottom left, bottom right. With base 8 the two
            // triangles are 8, 9, 10 and 10, 9, 11.
            for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) m_list.indices.push_back(base + i);
            cmd->indexCount += 6;
        }
    }
    return m_list;
}

}  // namespace engine::sdl
