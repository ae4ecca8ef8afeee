#pragma once
// BasehtmlHelper: one native web view over the game's drawing surface, made by the
// web view service installed in engine::services(). Subclasses say where the view
// stands (createView). Main thread only; load progress is learnt by polling.
//
//   create(url)       make the view if there is none (false when it cannot be made), then load url; true
//   load(url)         start loading url when a view exists; nothing otherwise
//   isLoadSuccess()   the last load succeeded; false without a view
//   isLoadFinish()    the last load has ended, with or without success; true without a view
//   setVisible(b)     show or hide the view, when it exists
//   isVisible()       the view is shown; false without a view
//   destroy()         destroy the view and forget it; the destructor does the same
//   createView()      subclass: make, place and hide the view; false when one exists or none can be made
//   place()           subclass: set the view's margins for the window as it is now
//
// While a view exists it follows the window: a per-frame step of the scene runner's
// scheduler (no node) calls place() again whenever the frame size has changed since
// the last placement, so a resize, a fullscreen switch or a rotation moves the view
// within the frame that first sees the new size.
//
// A null url loads nothing. The view belongs to the service that made it: when that
// service is no longer the installed one (the backend has ended, or none is
// installed), the view is gone and every operation answers as without a view. The
// service is recognised by its serial, never by its address, so a later service
// made at the same address is not taken for it; the destructor (which for the
// singletons runs after main()) reaches no service but the installed one.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Size.h"
#include "engine/services/WebView.h"
#include "engine/services/WebViewService.h"

class BasehtmlHelper {
public:
    virtual ~BasehtmlHelper();

    bool create(const char* url);
    void load(const char* url);
    bool isLoadSuccess();
    bool isLoadFinish();
    void setVisible(bool visible);
    bool isVisible();
    void destroy();

    virtual bool createView() = 0;
    virtual void place() {}

protected:
    BasehtmlHelper() = default;
    BasehtmlHelper(const BasehtmlHelper&) = delete;
    BasehtmlHelper& operator=(const BasehtmlHelper&) = delete;

    // For createView: a new hidden view from the installed service, kept as this
    // helper's view; null when a view exists already or none can be made.
    engine::WebView* openView();
    // The view, or null when there is none or its service has ended.
    engine::WebView* view();

private:
    // Hands the view back to the service that made it, if that service is still installed.
    struct _tViewRelease {
        uint64_t serial;  // WebViewService::serial() of the service that made the view (value-initialised: 0)
        void operator()(engine::WebView* view) const;
    };
    // The installed service when it is the one that made the view; null otherwise.
    static engine::WebViewService* owner(uint64_t serial);
    void followWindow();
    void stopFollowing();
    // The frame size the view was last placed for: kept here, not in the step's call-back,
    // which the scheduler may call through a copy of it.
    engine::Size m_placedFor;
    std::string followKey() const;

    std::unique_ptr<engine::WebView, _tViewRelease>
        m_webview;  // owned; null until created and after destroy()
};
