#pragma once
// CommonInterface_Desktop: opens web pages in the user's browser through
// UrlOpener; an address that is not http or https is refused and logged.
//
//   CommonInterface_Desktop(program)   opener program (default "xdg-open")
//   UrlOpen(url)                       open url; refused addresses do nothing

#include <string>

#include "CommonInterface.h"
#include "UrlOpener.h"

class CommonInterface_Desktop : public CommonInterface {
public:
    explicit CommonInterface_Desktop(std::string program = "xdg-open");
    void UrlOpen(const char* url) override;

private:
    UrlOpener m_opener;
};
