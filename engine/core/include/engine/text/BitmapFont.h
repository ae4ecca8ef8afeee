#pragma once
// A parsed AngelCode bitmap font (text .fnt): glyph rectangles in the page
// textures, offsets, advances and kerning, all in texture pixels.
//
//   BitmapFont::parse(text, error)   parse .fnt text; null with a message when damaged
//   BitmapFont::load(fntName, error) cached by name; pages are resolved next to the .fnt
//   BitmapFont::unloadAll()         forget every loaded font
//   getGlyph(codepoint)                       a glyph or null
//   getKerning(first, second)                 extra advance in pixels (0 when none)
//   getLineHeight() / getBase()               pixels
//   getPages()                                page file names as written in the file
//   getPageTexture(i)                         resolved texture of a loaded font (null when parsed only)

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/RefCounted.h"
#include "engine/resources/Texture.h"

namespace engine {

class BitmapFont : public RefCounted {
public:
    struct _tGlyph {
        uint32_t id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };

    static IntrusivePtr<BitmapFont> parse(const std::string& text, std::string& error);
    static IntrusivePtr<BitmapFont> load(const std::string& fntName, std::string& error);
    static void unloadAll();

    const _tGlyph* getGlyph(uint32_t codepoint) const;
    int getKerning(uint32_t first, uint32_t second) const;
    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    const std::vector<std::string>& getPages() const { return m_pages; }
    Texture* getPageTexture(size_t page) const;

private:
    std::map<uint32_t, _tGlyph> m_glyphs;
    std::map<uint64_t, int> m_kerning;
    std::vector<std::string> m_pages;
    std::vector<IntrusivePtr<Texture>> m_textures;
    int m_lineHeight = 0;
    int m_base = 0;
};

}  // namespace engine
