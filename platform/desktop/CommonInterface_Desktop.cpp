/*
 * Passes a web address to the engine's browser service and turns each failure to open it into a
 * notice.
 */
#include "CommonInterface_Desktop.h"

#include "DesktopNotice.h"

#include "engine/base/Log.h"
#include "engine/services/Services.h"

void CommonInterface_Desktop::UrlOpen(const char* url) {
    if (url == nullptr || !engine::Browser::isOpenableUrl(url)) {
        engine::logWarning("UrlOpen : refused %s", url != nullptr ? url : "(null)");
        return;
    }
    engine::Browser* browser = engine::services().browser;
    if (!browser) {
        engine::logWarning("UrlOpen : no browser for %s", url);
        DesktopNotice::Show(kNoBrowserNotice);
        return;
    }
    // Set before open, so a failure reported during the call is caught too. It captures nothing
    // and therefore does not depend on this object's lifetime.
    browser->onFailed = [](const std::string&) { DesktopNotice::Show(kNoBrowserNotice); };
    if (!browser->open(url)) DesktopNotice::Show(kNoBrowserNotice);
}
