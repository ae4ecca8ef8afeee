#pragma once
// Web views in the browser: each view is an iframe laid over the canvas at its
// margins (pixels of the canvas's drawing buffer, from its edges). A load first
// asks for the page itself (same origin or CORS): an HTTP error, a refused
// connection or a time-out is a failed load and the frame stays empty; a page
// that answers is shown in the frame, and the load has finished once the frame
// has loaded it. Links in a shown page open in a new tab of the player's browser.
//
// WebViewFrames (the WebViewService): create() / destroy(view)
// WebViewFrame (a WebView): loadURL / setVisible / setScrollEnabled / setMargins /
//                           lastLoadFinished / lastLoadSucceeded
//   reposition()            follow the canvas after the window changed (the runner calls it)
// WebViewFrames::setCovered(b)   something of the game stands over the frames (a dialog): they are
//                                hidden meanwhile, their own shown state untouched

#include <memory>
#include <vector>

#include "engine/services/WebView.h"
#include "engine/services/WebViewService.h"

namespace engine::web {

class WebViewFrame : public WebView {
public:
    explicit WebViewFrame(int id);
    ~WebViewFrame() override;
    void loadURL(const std::string& url) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return m_visible; }
    void setScrollEnabled(bool enabled) override;
    void setMargins(int left, int top, int right, int bottom) override;
    bool lastLoadFinished() const override;
    bool lastLoadSucceeded() const override;
    void reposition();
    void setCovered(bool covered);

private:
    int m_id;
    bool m_covered = false;
    bool m_visible = false;
    bool m_scroll = true;
    int m_margins[4] = {0, 0, 0, 0};
};

class WebViewFrames : public WebViewService {
public:
    WebView* create() override;
    void destroy(WebView* view) override;
    void repositionAll();
    void setCovered(bool covered);

private:
    bool m_covered = false;
    std::vector<std::unique_ptr<WebViewFrame>> m_views;
    int m_nextId = 1;
};

}  // namespace engine::web
