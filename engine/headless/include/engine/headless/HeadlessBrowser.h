#pragma once
// A browser that starts nothing: it applies the same URL checks as every Browser
// and records the pages it would have opened.
//
//   open(url)      true and recorded when Browser::isOpenableUrl(url); false otherwise
//   opened()       the pages opened, in order
//   refused()      the URLs refused, in order

#include <string>
#include <vector>

#include "engine/services/Browser.h"

namespace engine {

class HeadlessBrowser : public Browser {
public:
    bool open(const std::string& url) override;

    const std::vector<std::string>& opened() const { return m_opened; }
    const std::vector<std::string>& refused() const { return m_refused; }

private:
    std::vector<std::string> m_opened;
    std::vector<std::string> m_refused;
};

}  // namespace engine
