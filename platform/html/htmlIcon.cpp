/*
 * Gives a web view the margins worked out by WebViewPlacement::Icon, once when it is made and
 * again on each place().
 */
#include "htmlIcon.h"

#include "WebViewPlacement.h"
#include "engine/base/Log.h"

bool htmlIcon::createView() {
    engine::WebView* view = openView();
    if (!view) return false;
    view->setScrollEnabled(false);
    // Screen() is read afresh here and in place(), so the margins fit the window of that moment.
    const WebViewPlacement::_tMargins m = WebViewPlacement::Icon(WebViewPlacement::Screen());
    engine::logDebug("t = %f, b = %f, add_y = %f, rate = %f", m.t, m.b, m.addY, m.rate);
    view->setMargins(m.left, m.top, m.right, m.bottom);
    view->setVisible(false);
    return true;
}

void htmlIcon::place() {
    engine::WebView* v = view();
    if (!v) return;
    const WebViewPlacement::_tMargins m = WebViewPlacement::Icon(WebViewPlacement::Screen());
    v->setMargins(m.left, m.top, m.right, m.bottom);
}
