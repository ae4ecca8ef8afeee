#pragma once
// A message box that records what it would have shown.
//
//   shown()      (title, text) pairs, in order

#include <string>
#include <utility>
#include <vector>

#include "engine/services/Services.h"

namespace engine {

class HeadlessMessageBox : public MessageBox {
public:
    void show(const std::string& title, const std::string& text) override {
        m_shown.emplace_back(title, text);
    }
    const std::vector<std::pair<std::string, std::string>>& shown() const { return m_shown; }

private:
    std::vector<std::pair<std::string, std::string>> m_shown;
};

}  // namespace engine
