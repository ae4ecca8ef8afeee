#pragma once
// A web view of the desktop, made by SdlWebViewService: a page of HTML and CSS
// (HtmlPage) fetched over HTTP(S), laid out and drawn inside the game window in the
// rectangle its four margins leave. No script runs; see HtmlPage.
//
//   loadURL(url) / setVisible(b) / isVisible() / setScrollEnabled(b) / setMargins(l, t, r, b)
//   lastLoadFinished() / lastLoadSucceeded()          as in WebView
//   url()            the last URL given
//   title()          the loaded page's title ("" until a page with one has loaded)
//   scrollEnabled()
//   scrollY()        how far the page is scrolled, pixels (0 at its top)
//   page()           the loaded page, null until a load has succeeded
//   rectIn(w, h, x, y, rw, rh)   the view's rectangle in a w x h pixel frame; false when it is empty
//
// A load finishes when the page and every image it uses have arrived, or at the first
// failure. It succeeds only when all of them came with a 2xx answer within the
// service's size limit and time-out, and the images decoded; anything else (a
// refused address, no connection, an HTTP error, a time-out, an oversize or damaged
// part) is a failed load that shows nothing. Only http:// and https:// addresses load.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdl/HtmlPage.h"
#include "engine/services/WebView.h"

namespace engine::sdl {

class SdlWebViewService;

class SdlWebView : public WebView {
public:
    ~SdlWebView() override;
    void loadURL(const std::string& url) override;
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setScrollEnabled(bool enabled) override { m_scroll = enabled; }
    void setMargins(int left, int top, int right, int bottom) override;
    bool lastLoadFinished() const override { return m_finished; }
    bool lastLoadSucceeded() const override { return m_succeeded; }

    const std::string& url() const { return m_url; }
    const std::string& title() const { return m_page && m_succeeded ? m_page->title() : m_noTitle; }
    bool scrollEnabled() const { return m_scroll; }
    int scrollY() const { return m_scrollY; }
    const HtmlPage* page() const { return m_succeeded ? m_page.get() : nullptr; }
    bool rectIn(int frameWidth, int frameHeight, int& x, int& y, int& w, int& h) const;

private:
    friend class SdlWebViewService;
    SdlWebView(SdlWebViewService& service, uint64_t id);
    void pageArrived(uint64_t generation, bool ok, const std::string& body, const std::string& why);
    void imageArrived(uint64_t generation, const std::string& url, bool ok, const std::string& body,
                      const std::string& why);
    void fail(const std::string& why);
    // Lays the page out again when the rectangle's size differs from the last layout.
    void fit(int width, int height);
    void scrollBy(int dy);

    SdlWebViewService& m_service;
    uint64_t m_id;
    uint64_t m_generation = 0;   // counts loads; an answer for an older load is ignored
    std::string m_url;
    std::string m_noTitle;
    std::unique_ptr<HtmlPage> m_page;
    size_t m_imagesDue = 0;
    int m_viewHeight = -1;       // of the last layout
    int m_scrollY = 0;
    bool m_visible = false;
    bool m_scroll = true;
    bool m_finished = true;
    bool m_succeeded = false;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

}  // namespace engine::sdl
