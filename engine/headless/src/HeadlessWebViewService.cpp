/*
 * Owns the web views it creates and lends them out as raw pointers, valid until destroy erases the
 * view; creations and destructions are counted separately.
 */
#include "engine/headless/HeadlessWebViewService.h"

#include <algorithm>

namespace engine {

WebView* HeadlessWebViewService::create() {
    if (m_fail) return nullptr;
    m_views.push_back(std::make_unique<HeadlessWebView>());
    ++m_created;
    return m_views.back().get();
}

void HeadlessWebViewService::destroy(WebView* view) {
    // Matched by address; null or a foreign pointer finds nothing and is not counted.
    auto it = std::find_if(m_views.begin(), m_views.end(), [view](const auto& v) { return v.get() == view; });
    if (it == m_views.end()) return;
    m_views.erase(it);
    ++m_destroyed;
}

std::vector<HeadlessWebView*> HeadlessWebViewService::views() const {
    std::vector<HeadlessWebView*> out;
    for (const auto& v : m_views) out.push_back(v.get());
    return out;
}

}  // namespace engine
