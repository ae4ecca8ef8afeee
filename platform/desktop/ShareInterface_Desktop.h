#pragma once
// ShareInterface_Desktop: a desktop has no share sheet, so the shared text goes
// to the clipboard and a short notice says so (or that it could not be copied).
// The texts given (any may be null) are joined with line breaks, empty ones left out.
//
//   ShareInterface_Desktop(clipboard)   clipboard puts UTF-8 text on the system clipboard; true on success
//   Share(a, b, c)                      copy and show the notice
//   Text(a, b, c)                       the text Share copies (pure)
//   kCopiedNotice / kFailedNotice       the two notices

#include <functional>
#include <string>

#include "ShareInterface.h"

class ShareInterface_Desktop : public ShareInterface {
public:
    using Clipboard = std::function<bool(const std::string& text)>;

    static constexpr const char* kCopiedNotice = "クリップボードにコピーしました";
    static constexpr const char* kFailedNotice = "コピーできませんでした";

    explicit ShareInterface_Desktop(Clipboard clipboard);
    void Share(const char* a, const char* b, const char* c) override;
    static std::string Text(const char* a, const char* b, const char* c);

private:
    Clipboard m_clipboard;
};
