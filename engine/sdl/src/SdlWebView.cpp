/*
 * Loads a page in steps: the address is checked, the body fetched and parsed, then its images
 * fetched, and only when the last one is in does the load succeed. Any failure ends the whole
 * load. Each request carries a generation number, so answers to an abandoned load are ignored.
 * Layout and scrolling work on the finished page.
 */
#include "engine/sdl/SdlWebView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sdl/SdlWebViewService.h"
#include "engine/services/Browser.h"

namespace engine::sdl {

SdlWebView::SdlWebView(SdlWebViewService& service, uint64_t id) : m_service(service), m_id(id) {}

SdlWebView::~SdlWebView() = default;

void SdlWebView::loadURL(const std::string& url) {
    m_url = url;
    ++m_generation;
    m_page.reset();
    m_imagesDue = 0;
    // No real view height matches -1, so the next fit lays the new page out.
    m_viewHeight = -1;
    m_scrollY = 0;
    m_finished = false;
    m_succeeded = false;
    if (!Browser::isOpenableUrl(url)) {
        fail("only http and https addresses load");
        return;
    }
    m_service.fetch(m_id, m_generation, url, true);
}

void SdlWebView::fail(const std::string& why) {
    log("webview: load of %s failed: %s", m_url.c_str(), why.c_str());
    // One failed image ends the load while others may still be under way; their answers no longer
    // match the generation.
    ++m_generation;  // whatever of this load is still on its way is ignored
    m_page.reset();
    m_imagesDue = 0;
    m_finished = true;
    m_succeeded = false;
}

void SdlWebView::pageArrived(uint64_t generation, bool ok, const std::string& body, const std::string& why) {
    if (generation != m_generation) return;
    if (!ok) {
        fail(why);
        return;
    }
    m_page = m_service.makePage();
    if (!m_page || !m_page->parse(body, m_url)) {
        fail("the page cannot be read");
        return;
    }
    // Counts one answer per listed address, the same list the requests are made from.
    m_imagesDue = m_page->imageUrls().size();
    for (const std::string& image : m_page->imageUrls()) m_service.fetch(m_id, m_generation, image, false);
    if (m_imagesDue == 0) {
        m_finished = true;
        m_succeeded = true;
        m_service.laidOut(*this);
    }
}

void SdlWebView::imageArrived(uint64_t generation, const std::string& url, bool ok, const std::string& body,
                              const std::string& why) {
    if (generation != m_generation || !m_page || m_imagesDue == 0) return;
    if (!ok) {
        fail("image " + url + ": " + why);
        return;
    }
    if (!m_page->setImage(url, body)) {
        fail("image " + url + " cannot be decoded");
        return;
    }
    if (--m_imagesDue == 0) {
        m_finished = true;
        m_succeeded = true;
        m_service.laidOut(*this);
    }
}

void SdlWebView::fit(int width, int height) {
    // Pages still waiting for images are not laid out.
    if (!m_page || !m_succeeded) return;
    if (m_page->laidOutWidth() == width && m_viewHeight == height) return;
    m_page->layout(width, height);
    m_viewHeight = height;
    // A new layout can shorten the page, so a scroll of 0 pulls the old position back into range.
    scrollBy(0);
}

void SdlWebView::scrollBy(int dy) {
    // A page of 1000 in a view of 400 scrolls at most 600, so moving 100 from 550 stops at 600.
    // Without a page, or with a shorter one, the position stays 0.
    int most = m_page ? std::max(0, m_page->height() - std::max(0, m_viewHeight)) : 0;
    m_scrollY = std::clamp(m_scrollY + dy, 0, most);
}

void SdlWebView::setMargins(int left, int top, int right, int bottom) {
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
}

// A frame 800 wide with side margins of 50 leaves 700. The outputs are written even when the
// result is false, where no area remains.
bool SdlWebView::rectIn(int frameWidth, int frameHeight, int& x, int& y, int& w, int& h) const {
    x = m_left;
    y = m_top;
    w = frameWidth - m_left - m_right;
    h = frameHeight - m_top - m_bottom;
    return w > 0 && h > 0;
}

}  // namespace engine::sdl
