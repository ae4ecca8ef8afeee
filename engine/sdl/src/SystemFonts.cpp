/*
 * Turns a font name and a pixel size into an open SDL_ttf font. A name that is a font file is
 * tried first, then fixed lists of system faces, and SDL_ttf thickens the regular face when no
 * bold one is installed. Opened fonts stay in a cache that owns them, so a pointer handed out
 * holds until clear() or the destructor closes it.
 */
#include "engine/sdl/SystemFonts.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace engine::sdl {

namespace {

struct Candidate {
    const char* path;
    // Face number within the file; a .ttc collection can hold several.
    long index;
};

// Japanese-capable faces first, in order of preference.
const Candidate kRegular[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
    {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 0},
    {"/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf", 0},
    {"/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf", 0},
    {"/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
};
// Bold faces that render Japanese; without one the regular face is emboldened.
const Candidate kBold[] = {
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0},
};

// With the error_code overload a path that cannot be examined gives false instead of an exception.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The length test must come first: the subtraction is unsigned and would wrap for a short name.
// Case counts, so "A.TTF" does not end with ".ttf".
bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

SystemFonts::SystemFonts(Resolver resolve) : m_resolve(std::move(resolve)) {
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) logWarning("fonts: cannot start the font renderer: %s", TTF_GetError());
}

SystemFonts::~SystemFonts() {
    // Fonts have to be closed while SDL_ttf is still running, so this precedes TTF_Quit.
    clear();
    if (m_ttf) TTF_Quit();
}

void SystemFonts::clear() {
    for (auto& [key, f] : m_open) TTF_CloseFont(f);
    m_open.clear();
}

// A name like "X-Bold.ttf" whose file is missing falls through to the system faces and still
// counts as bold. An empty path in the result means that nothing was found.
SystemFonts::Face_t SystemFonts::faceFor(const std::string& name) const {
    if (endsWith(name, ".ttf") || endsWith(name, ".ttc") || endsWith(name, ".otf")) {
        std::string path = m_resolve ? m_resolve(name) : name;
        if (isFile(path)) return {path, 0, false};
    }
    bool bold = name.find("Bold") != std::string::npos;
    if (bold) {
        for (const Candidate& c : kBold) {
            if (isFile(c.path)) return {c.path, c.index, false};
        }
    }
    const Candidate* regular = nullptr;
    for (const Candidate& c : kRegular) {
        if (isFile(c.path)) {
            regular = &c;
            break;
        }
    }
    if (regular) return {regular->path, regular->index, bold};
    return {};
}

TTF_Font* SystemFonts::font(const std::string& name, int pixelSize) {
    if (!m_ttf) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    Face_t face = faceFor(name);
    if (face.path.empty()) {
        logWarning("fonts: no system font found for %s", name.c_str());
        return nullptr;
    }
    // Keyed by the resolved face, not the name, so two names that end at one file share a font.
    // synthBold is part of the key because the style is set on the font itself.
    auto key = std::make_tuple(face.path, face.index, face.synthBold, pixelSize);
    auto it = m_open.find(key);
    if (it != m_open.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!f) {
        logWarning("fonts: cannot open %s: %s", face.path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (face.synthBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    m_open.emplace(key, f);
    return f;
}

}  // namespace engine::sdl
