/*
 * Joins up to three strings into one text, puts it on the clipboard and picks the notice from the
 * outcome.
 */
#include "ShareInterface_Desktop.h"

#include "DesktopNotice.h"
#include "engine/base/Log.h"
#include "engine/services/Services.h"

std::string ShareInterface_Desktop::Text(const char* a, const char* b, const char* c) {
    std::string text;
    for (const char* part : {a, b, c}) {
        if (part == nullptr || *part == '\0') continue;
        // The break goes in only before a part that follows other text: "a", null, "c" gives two
        // lines, with no blank one between.
        if (!text.empty()) text += '\n';
        text += part;
    }
    return text;
}

void ShareInterface_Desktop::Share(const char* a, const char* b, const char* c) {
    const std::string text = Text(a, b, c);
    if (text.empty()) return;
    engine::Clipboard* clipboard = engine::services().clipboard;
    const bool copied = clipboard && clipboard->setText(text);
    if (!copied) engine::logWarning("Share : the clipboard is not available");
    DesktopNotice::Show(copied ? kCopiedNotice : kFailedNotice);
}
