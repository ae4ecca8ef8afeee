#pragma once
// A clipboard that keeps the text in memory and records every copy.
//
//   setText(utf8) / text()   as Clipboard; setText fails (and records nothing) while unavailable
//   copied()                 every text put on it, in order
//   setAvailable(b)          make it behave as a platform without a clipboard (false)

#include <string>
#include <vector>

#include "engine/services/Clipboard.h"

namespace engine {

class HeadlessClipboard : public Clipboard {
public:
    bool setText(const std::string& utf8) override;
    std::string text() override { return m_text; }

    const std::vector<std::string>& copied() const { return m_copied; }
    void setAvailable(bool available) { m_available = available; }

private:
    std::string m_text;
    std::vector<std::string> m_copied;
    bool m_available = true;
};

}  // namespace engine
