#pragma once
// A web view of the desktop, made by SdlWebViewService. It fetches the page over
// HTTP(S) to learn whether the load finished and succeeded (a 2xx answer) and the
// page's title; while shown, the service draws a framed panel with that title in
// the view's rectangle, and a click on the panel opens the page in the browser.
//
//   loadURL(url) / setVisible(b) / isVisible() / setScrollEnabled(b) / setMargins(l, t, r, b)
//   lastLoadFinished() / lastLoadSucceeded()          as in WebView
//   url()            the last URL given
//   title()          the loaded page's title ("" until a page with one has loaded)
//   scrollEnabled()
//   rectIn(w, h, x, y, rw, rh)   the view's rectangle in a w x h pixel frame; false when it is empty
//   titleOf(html)    the text of the first <title> element, entities decoded, spaces collapsed (pure)

#include <cstdint>
#include <string>

#include "engine/services/WebView.h"

namespace engine::sdl {

class SdlWebViewService;

class SdlWebView : public WebView {
public:
    void loadURL(const std::string& url) override;
    void setVisible(bool visible) override { m_visible = visible; }
    bool isVisible() const override { return m_visible; }
    void setScrollEnabled(bool enabled) override { m_scroll = enabled; }
    void setMargins(int left, int top, int right, int bottom) override;
    bool lastLoadFinished() const override { return m_finished; }
    bool lastLoadSucceeded() const override { return m_succeeded; }

    const std::string& url() const { return m_url; }
    const std::string& title() const { return m_title; }
    bool scrollEnabled() const { return m_scroll; }
    bool rectIn(int frameWidth, int frameHeight, int& x, int& y, int& w, int& h) const;
    static std::string titleOf(const std::string& html);

private:
    friend class SdlWebViewService;
    SdlWebView(SdlWebViewService& service, uint64_t id) : m_service(service), m_id(id) {}
    void loaded(uint64_t generation, bool succeeded, const std::string& title);

    SdlWebViewService& m_service;
    uint64_t m_id;
    uint64_t m_generation = 0;   // counts loads; an answer for an older load is ignored
    std::string m_url;
    std::string m_title;
    bool m_visible = false;
    bool m_scroll = true;
    bool m_finished = true;
    bool m_succeeded = false;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

}  // namespace engine::sdl
