/*
 * Passes links, clipboard text and alerts to the page's own browser functions, converting the C
 * strings to JavaScript ones on the way.
 */
#include "engine/web/WebPageServices.h"

#include <emscripten.h>

EM_JS(int, treeline_page_open, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser gives no handle back; a blocked pop-up throws or is ignored.
    return 1;
});

// Returns 0 only when the page has no clipboard to write to; a later refusal by the browser is
// swallowed and does not change the result.
EM_JS(int, treeline_page_copy, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function() {});
    return 1;
});

EM_JS(void, treeline_page_alert, (const char* title, const char* text), {
    const t = UTF8ToString(title), m = UTF8ToString(text);
    window.alert(t ? t + "\n\n" + m : m);
});

namespace engine::web {

bool WebBrowser::open(const std::string& url) {
    if (!isOpenableUrl(url)) return false;
    return treeline_page_open(url.c_str()) != 0;
}

bool WebClipboard::setText(const std::string& utf8) {
    // If the page has no clipboard, the remembered text stays as it was.
    if (treeline_page_copy(utf8.c_str()) == 0) return false;
    m_last = utf8;
    return true;
}

void WebMessageBox::show(const std::string& title, const std::string& text) {
    treeline_page_alert(title.c_str(), text.c_str());
}

}  // namespace engine::web
