#pragma once
// A simple modal alert.
//
//   show(title, text)   one button; UTF-8 texts; returns when dismissed (or at once where nothing is shown)

#include <string>

namespace engine {

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& title, const std::string& text) = 0;
};

}  // namespace engine
