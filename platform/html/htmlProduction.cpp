/*
 * Gives a web view the margins worked out by WebViewPlacement::Production, once when it is made
 * and again on each place().
 */
#include "htmlProduction.h"

#include "WebViewPlacement.h"
#include "engine/base/Log.h"

bool htmlProduction::createView() {
    engine::WebView* view = openView();
    if (!view) return false;
    const WebViewPlacement::_tMargins m = WebViewPlacement::Production(WebViewPlacement::Screen());
    engine::logDebug("t = %f, b = %f, add_y = %f", m.t, m.b, m.addY);
    view->setMargins(m.left, m.top, m.right, m.bottom);
    view->setVisible(false);
    return true;
}

void htmlProduction::place() {
    engine::WebView* v = view();
    // Without a view, or once its service has ended, there is nothing to move.
    if (!v) return;
    const WebViewPlacement::_tMargins m = WebViewPlacement::Production(WebViewPlacement::Screen());
    v->setMargins(m.left, m.top, m.right, m.bottom);
}
