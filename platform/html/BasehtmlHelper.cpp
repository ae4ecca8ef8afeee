/*
 * Keeps at most one native web view and reaches it through view(), which first checks that the
 * service that made it is still installed. openView() takes a view from the installed service,
 * stores that service's serial in the deleter and starts a per-frame step that calls place() when
 * the frame size changes. destroy() stops that step, then hands the view back.
 */
#include "BasehtmlHelper.h"

#include <cstdio>

#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"

engine::WebViewService* BasehtmlHelper::owner(uint64_t serial) {
    engine::WebViewService* installed = engine::services().webViews;
    // Serial 0 is the deleter's value before a view is made, so it matches no service.
    return installed && serial != 0 && installed->serial() == serial ? installed : nullptr;
}

void BasehtmlHelper::_tViewRelease::operator()(engine::WebView* view) const {
    // A service that is no longer installed has ended, and its views with it.
    engine::WebViewService* service = owner(serial);
    if (view && service) service->destroy(view);
}

BasehtmlHelper::~BasehtmlHelper() {
    destroy();
}

bool BasehtmlHelper::create(const char* url) {
    if (!view() && !createView()) return false;
    load(url);
    return true;
}

void BasehtmlHelper::load(const char* url) {
    engine::WebView* v = view();
    if (v && url) v->loadURL(url);
}

bool BasehtmlHelper::isLoadSuccess() {
    engine::WebView* v = view();
    return v ? v->lastLoadSucceeded() : false;
}

bool BasehtmlHelper::isLoadFinish() {
    engine::WebView* v = view();
    return v ? v->lastLoadFinished() : true;
}

void BasehtmlHelper::setVisible(bool visible) {
    if (engine::WebView* v = view()) v->setVisible(visible);
}

bool BasehtmlHelper::isVisible() {
    engine::WebView* v = view();
    return v ? v->isVisible() : false;
}

void BasehtmlHelper::destroy() {
    // The step captures this, so it must be gone from the scheduler before the helper is.
    stopFollowing();
    m_webview.reset();
}

std::string BasehtmlHelper::followKey() const {
    char key[48];
    // The address keeps the keys of two living helpers apart, so one that stops does not
    // unschedule the other's step.
    std::snprintf(key, sizeof key, "web view placement %p", static_cast<const void*>(this));
    return key;
}

void BasehtmlHelper::followWindow() {
    engine::Scheduler& scheduler = engine::SceneRunner::shared().scheduler();
    // The size at creation counts as placed for, because createView() sets the margins itself; the
    // step acts only on a later change.
    m_placedFor = engine::SceneRunner::shared().view().getFrameSize();
    scheduler.schedule(
        [this](float) {
            const engine::Size now = engine::SceneRunner::shared().view().getFrameSize();
            if (now.width == m_placedFor.width && now.height == m_placedFor.height) return;
            m_placedFor = now;
            if (view()) place();
        },
        followKey());
}

void BasehtmlHelper::stopFollowing() {
    engine::Scheduler& scheduler = engine::SceneRunner::shared().scheduler();
    if (scheduler.isScheduled(followKey())) scheduler.unschedule(followKey());
}

engine::WebView* BasehtmlHelper::openView() {
    if (view()) return nullptr;
    engine::WebViewService* service = engine::services().webViews;
    if (!service) return nullptr;
    engine::WebView* made = service->create();
    if (!made) return nullptr;
    m_webview = std::unique_ptr<engine::WebView, _tViewRelease>(made, _tViewRelease{service->serial()});
    followWindow();
    return made;
}

engine::WebView* BasehtmlHelper::view() {
    // release() drops the pointer without running the deleter.
    if (m_webview && !owner(m_webview.get_deleter().serial)) {
        (void)m_webview.release();  // freed with its service
    }
    return m_webview.get();
}
