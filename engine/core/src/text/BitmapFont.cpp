/*
 * Turns the text form of a bitmap font into glyph, kerning and page tables, and keeps loaded fonts
 * in a cache keyed by the name they were asked for. load() reads the file, hands its text to
 * parse(), then loads one texture per page; a font enters the cache only after all of that
 * succeeded. parse() fills the tables line by line and checks references between them at the end,
 * so the lines may come in any order. On failure both return null and describe the problem in
 * error.
 */
#include "engine/text/BitmapFont.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/resources/TextureStore.h"
#include "engine/services/Services.h"

namespace engine {

namespace {

using Fields = std::map<std::string, std::string>;

// "tag key=value key="quoted value" ..." -> tag and fields; false on an unclosed quote.
bool splitLine(const std::string& line, std::string& tag, Fields& fields) {
    size_t i = 0, n = line.size();
    auto skip = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skip();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(start, i - start);
    for (;;) {
        skip();
        if (i >= n) return true;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // A key without '=' is stored with an empty value, and a repeated key keeps its last
        // value.
        std::string key = line.substr(k, i - k);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                size_t close = line.find('"', i + 1);
                if (close == std::string::npos) return false;
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                size_t v = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(v, i - v);
            }
        }
        fields[key] = value;
    }
}

// Reads a whole decimal number from a field. A missing key gives 0 and fails only if required; an
// empty value, trailing characters as in "12a", or a number beyond one million either way fails
// even for an optional field. That range lets callers narrow the result to int without loss.
bool integer(const Fields& f, const char* key, long& out, bool required = true) {
    auto it = f.find(key);
    if (it == f.end()) {
        out = 0;
        return !required;
    }
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old value has
    // to be cleared first.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end != '\0' || errno != 0 || v > 1000000 || v < -1000000) return false;
    out = v;
    return true;
}

std::map<std::string, IntrusivePtr<BitmapFont>>& cache() {
    static std::map<std::string, IntrusivePtr<BitmapFont>> s_cache;
    return s_cache;
}

}  // namespace

IntrusivePtr<BitmapFont> BitmapFont::parse(const std::string& text, std::string& error) {
    IntrusivePtr<BitmapFont> font = makeIntrusive<BitmapFont>();
    if (!font) {
        error = "out of memory";
        return nullptr;
    }
    std::istringstream in(text);
    std::string line, tag;
    int lineNo = 0;
    bool common = false;
    long pages = 0;
    // Returns nullptr so that a caller can set the message and leave parse() in one statement; the
    // partly filled font is released on the way out.
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        Fields f;
        if (!splitLine(line, tag, f)) return bad("unclosed quote");
        // Blank lines are skipped, and so are tags with no branch below, though an unclosed quote
        // in such a line still fails the whole font.
        if (tag.empty()) continue;
        if (tag == "common") {
            long lh, base;
            if (!integer(f, "lineHeight", lh) || !integer(f, "base", base, false) ||
                !integer(f, "pages", pages, false))
                return bad("damaged common line");
            if (lh <= 0) return bad("line height must be positive");
            font->m_lineHeight = static_cast<int>(lh);
            font->m_base = static_cast<int>(base);
            common = true;
        } else if (tag == "page") {
            long id;
            if (!integer(f, "id", id) || f.find("file") == f.end() || f["file"].empty())
                return bad("damaged page line");
            // Bounds the resize below, since the id comes straight from the file.
            if (id < 0 || id > 255) return bad("page id out of range");
            if (font->m_pages.size() <= static_cast<size_t>(id))
                font->m_pages.resize(static_cast<size_t>(id) + 1);
            font->m_pages[static_cast<size_t>(id)] = f["file"];
        } else if (tag == "char") {
            long id, x, y, w, h, xo, yo, xa, page;
            if (!integer(f, "id", id) || !integer(f, "x", x) || !integer(f, "y", y) ||
                !integer(f, "width", w) || !integer(f, "height", h) || !integer(f, "xoffset", xo, false) ||
                !integer(f, "yoffset", yo, false) || !integer(f, "xadvance", xa) ||
                !integer(f, "page", page, false))
                return bad("damaged char line");
            if (id < 0 || w < 0 || h < 0 || x < 0 || y < 0) return bad("char with a negative field");
            _tGlyph g;
            g.id = static_cast<uint32_t>(id);
            g.x = static_cast<int>(x);
            g.y = static_cast<int>(y);
            g.width = static_cast<int>(w);
            g.height = static_cast<int>(h);
            g.xoffset = static_cast<int>(xo);
            g.yoffset = static_cast<int>(yo);
            g.xadvance = static_cast<int>(xa);
            g.page = static_cast<int>(page);
            // A later line with the same id replaces the earlier glyph.
            font->m_glyphs[g.id] = g;
        } else if (tag == "kerning") {
            long first, second, amount;
            if (!integer(f, "first", first) || !integer(f, "second", second) || !integer(f, "amount", amount))
                return bad("damaged kerning line");
            // Packs the pair into one key, first character in the high 32 bits: 65 and 86 give (65
            // << 32) | 86. getKerning() must build its key the same way.
            font->m_kerning[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] =
                static_cast<int>(amount);
        }
    }
    if (!common) {
        error = "no common line: not a text bitmap font";
        return nullptr;
    }
    if (font->m_pages.empty()) {
        error = "no page line";
        return nullptr;
    }
    for (const auto& p : font->m_pages) {
        if (p.empty()) {
            error = "a page id is missing";
            return nullptr;
        }
    }
    // Checked only now because a char line may precede the page line it refers to.
    for (const auto& [id, g] : font->m_glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= font->m_pages.size()) {
            error = "char " + std::to_string(id) + " refers to a missing page";
            return nullptr;
        }
    }
    if (font->m_glyphs.empty()) {
        error = "no char lines";
        return nullptr;
    }
    return font;
}

IntrusivePtr<BitmapFont> BitmapFont::load(const std::string& fntName, std::string& error) {
    auto it = cache().find(fntName);
    // A hit returns the shared font and leaves error untouched. Failures are not cached, so a
    // later call tries the file again.
    if (it != cache().end()) return it->second;
    FileService* files = services().files;
    std::vector<uint8_t> bytes;
    if (!files || !files->readFile(files->fullPath(fntName), bytes)) {
        error = "\"" + fntName + "\": cannot read";
        logWarning("BitmapFont: %s", error.c_str());
        return nullptr;
    }
    IntrusivePtr<BitmapFont> font = parse(std::string(bytes.begin(), bytes.end()), error);
    if (!font) {
        error = "\"" + fntName + "\": " + error;
        logWarning("BitmapFont: %s", error.c_str());
        return nullptr;
    }
    size_t slash = fntName.find_last_of('/');
    // Page names are relative to the font file: "fonts/a.fnt" with page "a.png" loads
    // "fonts/a.png". The slash stays in dir, and a name without one gives an empty dir.
    std::string dir = slash == std::string::npos ? std::string() : fntName.substr(0, slash + 1);
    for (const auto& page : font->m_pages) {
        IntrusivePtr<Texture> tex = TextureStore::shared().load(dir + page);
        if (!tex) {
            error = "\"" + fntName + "\": cannot load page \"" + dir + page + "\"";
            logWarning("BitmapFont: %s", error.c_str());
            return nullptr;
        }
        // Textures are appended in page order, so a glyph's page number indexes m_textures as well
        // as m_pages.
        font->m_textures.push_back(tex);
    }
    cache()[fntName] = font;
    return font;
}

void BitmapFont::unloadAll() {
    // Drops only the cache's references; a font still held elsewhere lives on, and the next load()
    // of its name builds a new one.
    cache().clear();
}

const BitmapFont::_tGlyph* BitmapFont::getGlyph(uint32_t codepoint) const {
    auto it = m_glyphs.find(codepoint);
    // The pointer refers into this font's own table, so it must not outlive the font.
    return it == m_glyphs.end() ? nullptr : &it->second;
}

int BitmapFont::getKerning(uint32_t first, uint32_t second) const {
    auto it = m_kerning.find((static_cast<uint64_t>(first) << 32) | second);
    return it == m_kerning.end() ? 0 : it->second;
}

Texture* BitmapFont::getPageTexture(size_t page) const {
    // Null for a page out of range, which covers every page of a font that came from parse()
    // alone, as only load() adds textures.
    return page < m_textures.size() ? m_textures[page].get() : nullptr;
}

}  // namespace engine
