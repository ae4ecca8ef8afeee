#pragma once
// ShareInterface_Desktop: a desktop has no share sheet, so the shared text goes
// to the clipboard (engine::services().clipboard) and a short notice says so (or
// that it could not be copied, also when no clipboard is installed).
// The texts given (any may be null) are joined with line breaks, empty ones left out.
//
//   Share(a, b, c)                      copy and show the notice
//   Text(a, b, c)                       the text Share copies (pure)
//   kCopiedNotice / kFailedNotice       the two notices

#include <string>

#include "ShareInterface.h"

class ShareInterface_Desktop : public ShareInterface {
public:
    static constexpr const char* kCopiedNotice = "クリップボードにコピーしました";
    static constexpr const char* kFailedNotice = "コピーできませんでした";

    void Share(const char* a, const char* b, const char* c) override;
    static std::string Text(const char* a, const char* b, const char* c);
};
