/*
 * Sorts each URL by isOpenableUrl into one of two lists, keeping duplicates.
 */
#include "engine/headless/HeadlessBrowser.h"

namespace engine {

bool HeadlessBrowser::open(const std::string& url) {
    if (!isOpenableUrl(url)) {
        m_refused.push_back(url);
        return false;
    }
    m_opened.push_back(url);
    return true;
}

}  // namespace engine
