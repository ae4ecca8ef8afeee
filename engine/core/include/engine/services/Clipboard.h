#pragma once
// The system clipboard, for UTF-8 text.
//
//   setText(utf8)   put the text on the clipboard; false when the platform has no clipboard
//   text()          what the clipboard holds as text; "" when empty or unavailable
//
// Main thread only.

#include <string>

namespace engine {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool setText(const std::string& utf8) = 0;
    virtual std::string text() = 0;
};

}  // namespace engine
