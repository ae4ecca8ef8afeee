#pragma once
// Opens web pages in the user's browser. Only http and https URLs with a host and
// without spaces or control characters are opened (isOpenableUrl); an
// implementation never hands the URL to a shell.
//
//   open(url)            open the page; false when refused or the browser cannot be started
//   isOpenableUrl(url)   the URL passes the checks above (pure; every implementation applies it)
//
// Main thread only.

#include <string>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const std::string& url) = 0;

    static bool isOpenableUrl(const std::string& url);
};

}  // namespace engine
