#pragma once
// CommonInterface_Desktop: opens web pages in the user's browser through the
// engine's installed browser (engine::services().browser); an address that is not
// http or https is refused and logged, and without a browser nothing opens.
//
//   UrlOpen(url)   open url (may be null); refused addresses do nothing

#include "CommonInterface.h"

class CommonInterface_Desktop : public CommonInterface {
public:
    void UrlOpen(const char* url) override;
};
