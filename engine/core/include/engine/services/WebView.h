#pragma once
// One native web view laid over the drawing surface, made by WebViewService.
// Margins are physical pixels from the window's left, top, right and bottom edges.
// Load progress is polled: the view tracks the last URL given.
//
//   loadURL(url)                 start loading (replaces any load in progress)
//   setVisible(b) / isVisible()  views start hidden
//   setScrollEnabled(b)
//   setMargins(l, t, r, b)
//   lastLoadFinished()           the last load has ended, with or without success (true before any load)
//   lastLoadSucceeded()          the last load ended well

#include <string>

namespace engine {

class WebView {
public:
    virtual ~WebView() = default;
    virtual void loadURL(const std::string& url) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setScrollEnabled(bool enabled) = 0;
    virtual void setMargins(int left, int top, int right, int bottom) = 0;
    virtual bool lastLoadFinished() const = 0;
    virtual bool lastLoadSucceeded() const = 0;
};

}  // namespace engine
