/*
 * Loads nothing: loadURL records the address and resets the outcome, which completeLoad then sets
 * by hand.
 */
#include "engine/headless/HeadlessWebView.h"

namespace engine {

void HeadlessWebView::loadURL(const std::string& url) {
    m_urls.push_back(url);
    m_finished = false;
    m_succeeded = false;
}

void HeadlessWebView::completeLoad(bool success) {
    m_finished = true;
    m_succeeded = success;
}

}  // namespace engine
