#pragma once
// CommonInterface_Desktop: opens web pages in the user's browser through the
// engine's installed browser (engine::services().browser); an address that is not
// http or https is refused and logged. When no page can be shown (no browser
// service, the opener cannot start, or it fails later) the player sees a notice
// (DesktopNotice), as sharing does.
//
//   UrlOpen(url)        open url (may be null); refused addresses do nothing
//   kNoBrowserNotice    the notice's text

#include "CommonInterface.h"

class CommonInterface_Desktop : public CommonInterface {
public:
    static constexpr const char* kNoBrowserNotice = "ブラウザを開けませんでした";
    void UrlOpen(const char* url) override;
};
