#pragma once
// Opens web pages in the user's browser. Only http and https URLs with a host and
// without spaces or control characters are opened (isOpenableUrl); an
// implementation never hands the URL to a shell.
//
//   open(url)            open the page; false when refused or the browser cannot be started
//   isOpenableUrl(url)   the URL passes the checks above (pure; every implementation applies it)
//   onFailed             called with the URL when a page open() had accepted could not be shown after
//                        all (the opener program failed later); may be empty
//
// Main thread only.

#include <functional>
#include <string>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;
    virtual bool open(const std::string& url) = 0;

    static bool isOpenableUrl(const std::string& url);

    std::function<void(const std::string& url)> onFailed;
};

}  // namespace engine
