/*
 * Each successful copy replaces the text and joins the record, repeats included.
 */
#include "engine/headless/HeadlessClipboard.h"

namespace engine {

bool HeadlessClipboard::setText(const std::string& utf8) {
    if (!m_available) return false;
    m_text = utf8;
    m_copied.push_back(utf8);
    return true;
}

}  // namespace engine
