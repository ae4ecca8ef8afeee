/*
 * Shows web pages in iframes laid over the game canvas. WebViewFrames owns the WebViewFrame
 * objects, and each of those controls one iframe through an integer id that keys a page-side map.
 * Loading is asynchronous: loadURL() starts it, and the two lastLoad methods report the state that
 * page callbacks update later. Visibility, margins, scrolling and covering all end in
 * reposition(), which recomputes the whole placement.
 */
#include "engine/web/WebViewFrames.h"

#include <emscripten.h>

#include <algorithm>

EM_JS(void, treeline_frame_create, (int id), {
    const f = document.createElement("iframe");
    f.id = "treeline-web-view-" + id;
    f.style.cssText = "position:absolute;border:0;display:none;z-index:4;background:transparent";
    f.setAttribute("sandbox", "allow-same-origin allow-popups allow-popups-to-escape-sandbox");
    document.body.appendChild(f);
    const state = {frame: f, finished: true, succeeded: false, load: 0, margins: [0, 0, 0, 0], visible: false};
    f.addEventListener("load", function() {
        // Load events that no successful fetch announced are ignored, such as the one for the
        // blank page a new iframe starts with.
        if (!state.pending) return;
        state.pending = false;
        state.finished = true;
        state.succeeded = true;
        // Links open in the player's browser, not inside the frame.
        try {
            // This is null for a page from another origin, whose links are then left as they are.
            const doc = f.contentDocument;
            if (doc) {
                let base = doc.querySelector("base");
                if (!base) { base = doc.createElement("base"); (doc.head || doc.documentElement).appendChild(base); }
                base.target = "_blank";
            }
        } catch (e) {}
    });
    (Module.treelineFrames = Module.treelineFrames || new Map()).set(id, state);
});

EM_JS(void, treeline_frame_destroy, (int id), {
    const s = Module.treelineFrames.get(id);
    if (!s) return;
    s.frame.remove();
    Module.treelineFrames.delete(id);
});

// Fetches the address first, because an iframe fires its load event for error pages too and cannot
// tell success from failure. Addresses that are not http or https finish at once as failed, and
// the fetch is aborted after 20 seconds without a response.
EM_JS(void, treeline_frame_load, (int id, const char* url), {
    const s = Module.treelineFrames.get(id);
    if (!s) return;
    const target = UTF8ToString(url);
    const load = ++s.load;
    s.finished = false;
    s.succeeded = false;
    s.pending = false;
    let scheme = "";
    try { scheme = new URL(target, document.baseURI).protocol; } catch (e) {}
    if (scheme !== "http:" && scheme !== "https:") { s.finished = true; return; }
    const abort = new AbortController();
    const timer = setTimeout(function() { abort.abort(); }, 20000);
    fetch(target, {signal: abort.signal, credentials: "omit"}).then(function(r) {
        clearTimeout(timer);
        // A newer load has raised the counter. If load 1 answers after load 2 began, 1 differs
        // from 2 and the late answer is dropped.
        if (load !== s.load) return;
        if (!r.ok) { s.finished = true; return; }
        // Set before src, so the load event that follows is accepted.
        s.pending = true;
        s.frame.src = target;
    }).catch(function() {
        // Network errors and the timeout both arrive here and end the load without success.
        clearTimeout(timer);
        if (load === s.load) s.finished = true;
    });
});

// which selects finished (0) or succeeded (any other value). An unknown id reads as finished but
// not succeeded, so a caller that waits is not stuck.
EM_JS(int, treeline_frame_state, (int id, int which), {
    const s = Module.treelineFrames.get(id);
    if (!s) return which === 0 ? 1 : 0;
    return (which === 0 ? s.finished : s.succeeded) ? 1 : 0;
});

// Margins are in canvas pixels and are scaled to the canvas's size on the page. For a canvas 800
// pixels wide shown at 400, the scale is 0.5, so margins of 100 on both sides give a left offset
// of 50 and a width of 300.
EM_JS(void, treeline_frame_place, (int id, int visible, int l, int t, int r, int b, int scroll), {
    const s = Module.treelineFrames.get(id);
    if (!s) return;
    const canvas = Module.canvas;
    const rect = canvas.getBoundingClientRect();
    const scale = rect.width / canvas.width;
    const st = s.frame.style;
    st.left = (window.scrollX + rect.left + l * scale) + "px";
    st.top = (window.scrollY + rect.top + t * scale) + "px";
    st.width = Math.max(0, rect.width - (l + r) * scale) + "px";
    st.height = Math.max(0, rect.height - (t + b) * scale) + "px";
    st.display = visible ? "block" : "none";
    s.frame.setAttribute("scrolling", scroll ? "auto" : "no");
    st.overflow = scroll ? "auto" : "hidden";
});

namespace engine::web {

WebViewFrame::WebViewFrame(int id) : m_id(id) {
    treeline_frame_create(id);
}

WebViewFrame::~WebViewFrame() {
    treeline_frame_destroy(m_id);
}

void WebViewFrame::loadURL(const std::string& url) {
    treeline_frame_load(m_id, url.c_str());
}

void WebViewFrame::setVisible(bool visible) {
    m_visible = visible;
    reposition();
}

void WebViewFrame::setScrollEnabled(bool enabled) {
    m_scroll = enabled;
    reposition();
}

void WebViewFrame::setMargins(int left, int top, int right, int bottom) {
    m_margins[0] = left;
    m_margins[1] = top;
    m_margins[2] = right;
    m_margins[3] = bottom;
    reposition();
}

bool WebViewFrame::lastLoadFinished() const {
    return treeline_frame_state(m_id, 0) != 0;
}

bool WebViewFrame::lastLoadSucceeded() const {
    return treeline_frame_state(m_id, 1) != 0;
}

void WebViewFrame::setCovered(bool covered) {
    // The runner calls this on every stepped frame, so an unchanged value must not touch the page
    // layout.
    if (covered == m_covered) return;
    m_covered = covered;
    reposition();
}

void WebViewFrame::reposition() {
    // Covering leaves m_visible alone, so a frame returns by itself once the overlay closes.
    treeline_frame_place(m_id, m_visible && !m_covered ? 1 : 0, m_margins[0], m_margins[1], m_margins[2], m_margins[3],
                         m_scroll ? 1 : 0);
}

// The returned pointer stays owned by this collection and is valid until destroy(). A view created
// under an open overlay starts out covered.
WebView* WebViewFrames::create() {
    m_views.push_back(std::make_unique<WebViewFrame>(m_nextId++));
    m_views.back()->setCovered(m_covered);
    return m_views.back().get();
}

void WebViewFrames::setCovered(bool covered) {
    m_covered = covered;
    for (auto& v : m_views) v->setCovered(covered);
}

void WebViewFrames::destroy(WebView* view) {
    // Erasing the owner deletes the view, whose destructor removes the iframe. A pointer that is
    // not in the list changes nothing.
    std::erase_if(m_views, [view](const std::unique_ptr<WebViewFrame>& v) { return v.get() == view; });
}

void WebViewFrames::repositionAll() {
    for (auto& v : m_views) v->reposition();
}

}  // namespace engine::web
