#pragma once
// The small services the page itself offers.
//
// WebBrowser      open(url): a new tab (no opener); only http and https URLs (Browser::isOpenableUrl)
// WebClipboard    setText(t): the page's clipboard (asynchronous in the browser; true once asked);
//                 text(): the last text this game put there (a page may not read the clipboard at will)
// WebMessageBox   show(title, text): the browser's alert, which returns when dismissed

#include <string>

#include "engine/services/Browser.h"
#include "engine/services/Clipboard.h"
#include "engine/services/MessageBox.h"

namespace engine::web {

class WebBrowser : public Browser {
public:
    bool open(const std::string& url) override;
};

class WebClipboard : public Clipboard {
public:
    bool setText(const std::string& utf8) override;
    std::string text() override { return m_last; }

private:
    std::string m_last;
};

class WebMessageBox : public MessageBox {
public:
    void show(const std::string& title, const std::string& text) override;
};

}  // namespace engine::web
