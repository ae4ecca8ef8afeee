/*
 * Turns HTML into a flat list of coloured and textured quads, with litehtml doing the parsing and
 * layout. parse() builds the document and gathers the addresses of its images, setImage() supplies
 * their bytes, and layout() lays the page out again and records the quads, so it has to follow
 * both. The two sides meet in Impl: litehtml calls it back for font metrics, image sizes and
 * drawing, and it writes its results into the page. Text and image textures are kept across
 * layouts and released with the page. click() replays a mouse click on the document and returns
 * the link it hit.
 */
#include "engine/sdl/HtmlPage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/sdl/SystemFonts.h"

namespace engine::sdl {

namespace {

// What every page starts from: which elements are blocks, list items, table parts or
// hidden, and the usual spacing of headings, paragraphs and lists.
const char kBaseStyle[] = R"(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, form,
header, footer, section, article, aside, nav, main, figure, figcaption, address, center,
fieldset, hr, menu, dir, noscript { display: block; }
li { display: list-item; }
img { display: inline-block; }
br { display: block; }
head, script, style, title, link, meta, template, base, iframe, object, embed { display: none; }
table { display: table; border-collapse: separate; }
thead { display: table-header-group; } tbody { display: table-row-group; }
tfoot { display: table-footer-group; } tr { display: table-row; }
td, th { display: table-cell; padding: 1px; } caption { display: table-caption; }
col { display: table-column; } colgroup { display: table-column-group; }
body { margin: 8px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
h4, h5, h6 { margin: 1em 0; font-weight: bold; }
p, ul, ol, dl, blockquote, figure { margin: 1em 0; }
ul, ol { padding-left: 40px; } ul { list-style-type: disc; } ol { list-style-type: decimal; }
b, strong, th { font-weight: bold; } i, em { font-style: italic; }
a { color: #0645ad; text-decoration: underline; }
center { text-align: center; } pre { white-space: pre; }
hr { border: 1px solid #888888; margin: 0.5em 0; }
small { font-size: smaller; } big { font-size: larger; }
)";

constexpr int kMinFontPx = 4;
constexpr int kMaxFontPx = 256;
constexpr int kMaxTiles = 4096;  // background tiles drawn for one box

bool isHttp(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        }
        return true;
    };
    return starts("http://") || starts("https://");
}

uint32_t be32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The pixel size an image's header declares; false when it is not a PNG, GIF or
// JPEG whose header can be read.
bool declaredSize(const uint8_t* d, size_t n, int& w, int& h, const char*& type) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The signature takes 8 bytes and the chunk length 4, so the name IHDR sits at 12, the width
    // at 16 and the height at 20. That makes 24 bytes the least that can be read.
    if (n >= 24 && std::equal(kPng, kPng + 8, d) && std::equal(d + 12, d + 16, "IHDR")) {
        uint32_t pw = be32(d + 16), ph = be32(d + 20);
        // A larger value would turn negative in the int results.
        if (pw > 0x7fffffff || ph > 0x7fffffff) return false;
        w = static_cast<int>(pw);
        h = static_cast<int>(ph);
        type = "PNG";
        return true;
    }
    if (n >= 13 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F' && d[3] == '8') {
        // The decoder sizes the picture by its first image block, not by the screen
        // the header declares: the larger of the two counts.
        w = d[6] | (d[7] << 8);
        h = d[8] | (d[9] << 8);
        size_t i = 13;
        // The top bit of byte 10 announces a colour table of 3-byte entries, and the low three
        // bits give its size: a field of 7 means 2 << 7 = 256 colours, so 768 bytes to skip before
        // the first block.
        if (d[10] & 0x80) i += 3u * (2u << (d[10] & 7));
        while (i < n) {
            if (d[i] == 0x21) {  // an extension: label, then sub-blocks up to an empty one
                i += 2;
                while (i < n && d[i] != 0) i += 1u + d[i];
                // Steps over the empty sub-block that closed the extension. If the data ran out
                // first, the loop ends and the picture is refused.
                ++i;
                continue;
            }
            // A picture block starts with 0x2C and has 10 bytes, with its width at offset 5 and
            // its height at offset 7, low byte first.
            if (d[i] != 0x2C || i + 10 > n) return false;  // no picture in the file
            w = std::max(w, d[i + 5] | (d[i + 6] << 8));
            h = std::max(h, d[i + 7] | (d[i + 8] << 8));
            type = "GIF";
            return true;
        }
        return false;
    }
    // A JPEG keeps its size in a frame header that can stand behind any number of other segments,
    // so the walk goes from segment to segment until it meets one.
    if (n >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
        size_t i = 2;
        while (i + 4 <= n) {
            if (d[i] != 0xFF) return false;
            uint8_t marker = d[i + 1];
            // Extra 0xFF bytes may pad the space before a marker; moving one byte at a time finds
            // the real one.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            // These markers stand alone with no length field, so reading one would take the
            // following bytes for a length.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            size_t len = (size_t(d[i + 2]) << 8) | d[i + 3];
            // The length counts its own two bytes. A smaller value is malformed, and refusing it
            // keeps the walk from landing inside the segment's own header.
            if (len < 2) return false;
            // C4, C8 and CC lie in the same range but do not start a frame, so they are skipped by
            // length like other segments.
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > n) return false;
                // Height comes before width here, after the two marker bytes, two length bytes and
                // one precision byte.
                h = (d[i + 5] << 8) | d[i + 6];
                w = (d[i + 7] << 8) | d[i + 8];
                type = "JPG";
                return true;
            }
            i += 2 + len;
        }
        return false;
    }
    return false;
}

}  // namespace

// The container litehtml calls back during parsing, layout, drawing and clicks. It holds a
// reference to its page and writes the title, image addresses and quads straight into it. Font
// handles, cached textures and the clip stack live here.
struct HtmlPage::Impl final : public litehtml::document_container {
    struct Font_t {
        std::string name;
        int size = 16;
        unsigned decoration = 0;
        TTF_Font* ttf = nullptr;
        int ascent = 0;
    };
    struct Image_t {
        TextureInfo info;
    };

    HtmlPage& page;
    SystemFonts& fonts;
    SdlTextureLoader& textures;
    litehtml::context context;
    litehtml::document::ptr document;
    std::string baseUrl;
    std::vector<Font_t> fontList;
    // The colour is not part of the key: text is rendered white and tinted by the quad, so the
    // same words in red and in blue share one texture.
    std::map<std::pair<size_t, std::string>, TextureInfo> texts;  // by font and text
    std::map<std::string, Image_t> images;                         // by absolute URL
    // Each entry is already intersected with the one below it, so the top alone is the clip in
    // force.
    std::vector<ClipRect> clips;
    std::string clicked;
    int viewHeight = 0;
    bool full = false;  // the quad limit was reached

    Impl(HtmlPage& p, SystemFonts& f, SdlTextureLoader& t) : page(p), fonts(f), textures(t) {
        // The context outlives single documents, so the base style is loaded once and serves every
        // parse().
        context.load_master_stylesheet(kBaseStyle);
    }

    ~Impl() {
        // The document calls back into this container as it goes, for instance to delete its
        // fonts, so it is dropped while all members still exist.
        document.reset();
        for (auto& [key, info] : texts) textures.release(info.id);
        for (auto& [url, image] : images) textures.release(image.info.id);
    }

    std::string absolute(const char* src, const char* base) const {
        if (!src) return std::string();
        // A base can itself be relative, so it is first resolved against the page's address. With
        // the page at /a/p.html, base css/s.css and source i.png, the result is /a/css/i.png.
        std::string b = base && *base ? HtmlPage::resolve(baseUrl, base) : baseUrl;
        return HtmlPage::resolve(b, src);
    }

    ClipRect currentClip() const { return clips.empty() ? ClipRect{} : clips.back(); }

    void add(const Quad_t& q) {
        // Once the limit is hit, everything later is dropped until layout() resets the flag, which
        // also keeps the warning to one per layout.
        if (full) return;
        if (page.m_quads.size() >= kMaxQuads) {
            full = true;
            logWarning("webview: the page draws more than %zu quads; the rest is left out", kMaxQuads);
            return;
        }
        if (!(q.w > 0.0f) || !(q.h > 0.0f)) return;
        if (q.clip.w < 0) return;  // clipped away
        page.m_quads.push_back(q);
    }

    void solid(const litehtml::position& pos, const litehtml::web_color& c, const ClipRect& clip) {
        if (c.alpha == 0) return;
        Quad_t q;
        q.x = float(pos.x);
        q.y = float(pos.y);
        q.w = float(pos.width);
        q.h = float(pos.height);
        q.r = c.red;
        q.g = c.green;
        q.b = c.blue;
        q.a = c.alpha;
        q.clip = clip;
        add(q);
    }

    // --- fonts and text ---
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        Font_t f;
        // Only the weight picks the face; the family and the italic style asked for are ignored.
        // Weight 700 gives the bold name, 500 the regular one.
        f.name = weight >= 600 ? "Arial-BoldMT" : "ArialMT";
        f.size = std::clamp(size, kMinFontPx, kMaxFontPx);
        f.decoration = decoration;
        f.ttf = fonts.font(f.name, f.size);
        if (fm) {
            if (f.ttf) {
                fm->ascent = TTF_FontAscent(f.ttf);
                // SDL_ttf reports the descent as a negative number, while litehtml wants a
                // distance. An ascent of 12 and a descent of -4 give a height of at least 16.
                fm->descent = -TTF_FontDescent(f.ttf);
                fm->height = std::max(TTF_FontLineSkip(f.ttf), fm->ascent + fm->descent);
                int minx, maxx, miny, maxy, advance;
                // The top of the glyph "x" above the baseline serves as the x-height; a face
                // without that glyph falls back to half the ascent.
                fm->x_height = TTF_GlyphMetrics(f.ttf, 'x', &minx, &maxx, &miny, &maxy, &advance) == 0 ? maxy
                                                                                                    : fm->ascent / 2;
            } else {
                // With no face open, layout still needs plausible numbers: size 20 gives ascent
                // 16, descent 4 and x-height 10. Text then measures as zero wide and is not drawn.
                fm->ascent = f.size * 4 / 5;
                fm->descent = f.size / 5;
                fm->height = f.size;
                fm->x_height = f.size / 2;
            }
            // Underlined text has its spaces drawn too, so that the line runs on between words.
            fm->draw_spaces = (decoration & litehtml::font_decoration_underline) != 0;
            f.ascent = fm->ascent;
        }
        fontList.push_back(f);
        // The handle is the index plus one, so 0 never names a font. Handles stay valid because
        // entries are never removed or reordered.
        return fontList.size();
    }
    void delete_font(litehtml::uint_ptr) override {}  // kept until the page goes (SystemFonts owns the faces)

    const Font_t* fontOf(litehtml::uint_ptr h) const {
        // The pointer leads into the vector and lasts only until the next create_font(), which may
        // move the entries.
        return h >= 1 && h <= fontList.size() ? &fontList[h - 1] : nullptr;
    }

    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        const Font_t* f = fontOf(hFont);
        if (!f || !f->ttf || !text || !*text) return 0;
        int w = 0, h = 0;
        // Measured with the same face and size that draw_text() asks the loader for, so that the
        // laid-out width and the drawn width agree.
        if (TTF_SizeUTF8(f->ttf, text, &w, &h) != 0) return 0;
        return w;
    }

    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        const Font_t* f = fontOf(hFont);
        if (!f || !text || color.alpha == 0) return;
        std::string s(text);
        bool blank = s.find_first_not_of(" \t\r\n") == std::string::npos;
        ClipRect clip = currentClip();
        // Blank text gets no texture but still reaches the decoration step below, which is what
        // underlines the gaps between words.
        if (!blank && f->ttf) {
            auto key = std::make_pair(size_t(hFont), s);
            auto it = texts.find(key);
            if (it == texts.end()) {
                TextureInfo info;
                // A failed rendering is cached as well, with id 0, so it is not tried again at
                // each layout.
                if (!textures.renderText(f->name, float(f->size), s, info)) info = TextureInfo{};
                it = texts.emplace(key, info).first;
            }
            if (it->second.id != 0) {
                Quad_t q;
                q.texture = it->second.id;
                q.x = float(pos.x);
                q.y = float(pos.y);
                // The quad takes the texture's own size and not the size of the laid-out box, so
                // glyphs are never stretched.
                q.w = float(it->second.width);
                q.h = float(it->second.height);
                q.r = color.red;
                q.g = color.green;
                q.b = color.blue;
                q.a = color.alpha;
                q.clip = clip;
                add(q);
            }
        }
        if (f->decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) {
            // One pixel for each 14 of font size, and at least one: size 16 gives 1, size 28 gives
            // 2.
            int thick = std::max(1, f->size / 14);
            // pos.y plus the ascent is the baseline. The underline starts one thickness below it,
            // the strike-through at two thirds of the ascent from the top.
            int base = f->decoration & litehtml::font_decoration_underline ? pos.y + f->ascent + thick
                                                                          : pos.y + f->ascent * 2 / 3;
            solid(litehtml::position(pos.x, base, pos.width, thick), color, clip);
        }
    }

    // Multiplying first keeps the precision: 12pt gives 16px exactly, and 10pt gives 13, the
    // fraction being cut off.
    int pt_to_px(int pt) const override { return pt * 96 / 72; }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }

    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        if (marker.marker_type == litehtml::list_style_type_none) return;
        // Any marker type other than none becomes a filled square, centred in the marker's box. A
        // 9 x 12 box gives a side of 6, placed 1 pixel in and 3 down.
        int side = std::max(2, std::min(marker.pos.width, marker.pos.height) * 2 / 3);
        litehtml::position p(marker.pos.x + (marker.pos.width - side) / 2,
                             marker.pos.y + (marker.pos.height - side) / 2, side, side);
        solid(p, marker.color, currentClip());
    }

    // --- images ---
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* base, bool) override {
        std::string url = absolute(src, base);
        // Nothing is fetched here: the address is only noted in m_imageUrls, and the bytes come
        // back later through setImage(). Addresses of other schemes are not noted.
        if (!isHttp(url)) return;
        auto& list = page.m_imageUrls;
        // litehtml may name the same image many times; each address is listed once. The list is
        // short enough, by kMaxImages, for a linear search.
        if (std::find(list.begin(), list.end(), url) != list.end()) return;
        if (list.size() >= kMaxImages) {
            logWarning("webview: the page uses more than %zu images; %s is left out", kMaxImages, url.c_str());
            return;
        }
        list.push_back(url);
    }

    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* base, litehtml::size& sz) override {
        auto it = images.find(absolute(src, base));
        // An image not supplied yet counts as 0 x 0, so a page laid out before setImage() leaves
        // no room for it unless its style sets a size.
        if (it == images.end()) {
            sz.width = sz.height = 0;
            return;
        }
        sz.width = it->second.info.width;
        sz.height = it->second.info.height;
    }

    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
        ClipRect box{bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height};
        if (box.w <= 0 || box.h <= 0) return;
        ClipRect clip = intersectClips(currentClip(), box);
        if (clip.w < 0) return;
        if (bg.image.empty()) {
            solid(bg.clip_box, bg.color, currentClip());
            return;
        }
        // The colour goes down first, so it shows through transparent parts of the image and
        // stands in for an image that is not there.
        solid(bg.clip_box, bg.color, currentClip());
        auto it = images.find(absolute(bg.image.c_str(), bg.baseurl.c_str()));
        if (it == images.end() || it->second.info.id == 0) return;
        int iw = bg.image_size.width, ih = bg.image_size.height;
        if (iw <= 0 || ih <= 0) return;
        bool rx = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        bool ry = bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        int x0 = bg.position_x, y0 = bg.position_y;
        // Moves the first tile back by whole widths until it starts at or before the box's left
        // edge. With the box at 0 and tiles 10 wide, 25 becomes 25 - 3 * 10 = -5; -25 becomes -25
        // + 2 * 10 = -5, since the division cuts toward zero. The part outside the box is removed
        // by the clip.
        if (rx) x0 -= ((x0 - box.x) / iw + (x0 > box.x ? 1 : 0)) * iw;
        if (ry) y0 -= ((y0 - box.y) / ih + (y0 > box.y ? 1 : 0)) * ih;
        int tiles = 0;
        for (int y = y0; y < box.y + box.h; y += ih) {
            for (int x = x0; x < box.x + box.w; x += iw) {
                // A tiny image on a large box could otherwise use up the page's whole quad limit
                // by itself; the tiles already added stay.
                if (++tiles > kMaxTiles) return;
                Quad_t q;
                q.texture = it->second.info.id;
                q.x = float(x);
                q.y = float(y);
                q.w = float(iw);
                q.h = float(ih);
                q.clip = clip;
                add(q);
                // Without repetition on this axis a single pass is enough; the row loop below ends
                // the same way.
                if (!rx) break;
            }
            if (!ry) break;
        }
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override {
        auto shown = [](const litehtml::border& e) {
            return e.width > 0 && e.style != litehtml::border_style_none && e.style != litehtml::border_style_hidden;
        };
        ClipRect clip = currentClip();
        // Each side is a plain rectangle inside the box, so neighbours overlap in the corners.
        // Left and right are added last and so cover top and bottom there. Corner radii and styles
        // such as dashed have no effect.
        if (shown(b.top)) solid(litehtml::position(p.x, p.y, p.width, b.top.width), b.top.color, clip);
        if (shown(b.bottom)) {
            solid(litehtml::position(p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width), b.bottom.color, clip);
        }
        if (shown(b.left)) solid(litehtml::position(p.x, p.y, b.left.width, p.height), b.left.color, clip);
        if (shown(b.right)) {
            solid(litehtml::position(p.right() - b.right.width, p.y, b.right.width, p.height), b.right.color, clip);
        }
    }

    // --- the document's surroundings ---
    void set_caption(const litehtml::tchar_t* caption) override { page.m_title = caption ? caption : ""; }
    void set_base_url(const litehtml::tchar_t* base) override {
        // From here on, relative image and link addresses resolve against the new base, which may
        // itself be relative to the page's address.
        if (base && *base) baseUrl = HtmlPage::resolve(baseUrl, base);
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        // Only remembers the address; click() hands it to its caller once the replayed click is
        // over.
        if (url) clicked = HtmlPage::resolve(baseUrl, url);
    }
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase) {
            // Works byte by byte; the cast to unsigned char is needed because toupper is undefined
            // for negative values, which UTF-8 bytes would give with a signed char.
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (tt == litehtml::text_transform_lowercase) {
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        }
    }
    void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}  // never fetched
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        // An entry is pushed even when nothing remains visible, since del_clip() will pop one for
        // each call.
        clips.push_back(intersectClips(currentClip(), ClipRect{pos.x, pos.y, std::max(0, pos.width), std::max(0, pos.height)}));
        // add() drops a quad only when its clip width is negative, so a width of 0 left as it is
        // would let the quads through.
        if (clips.back().w == 0) clips.back() = ClipRect{pos.x, pos.y, -1, -1};  // an empty box hides everything
    }
    void del_clip() override {
        if (!clips.empty()) clips.pop_back();
    }
    void get_client_rect(litehtml::position& client) const override {
        // The width is -1 between parse() and the first layout(), hence the lower bound of 0.
        client = litehtml::position(0, 0, std::max(0, page.m_width), viewHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to build its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        // Media queries are judged by the view's rectangle and not by the screen, so a narrow view
        // gets the page's narrow-screen rules.
        media.width = media.device_width = std::max(0, page.m_width);
        media.height = media.device_height = viewHeight;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "ja";
        culture = "JP";
    }
};

HtmlPage::HtmlPage(SystemFonts& fonts, SdlTextureLoader& textures)
    : m_impl(std::make_unique<Impl>(*this, fonts, textures)) {}

// Defined here and not in the header because the unique_ptr can delete Impl only where its type is
// complete.
HtmlPage::~HtmlPage() = default;

namespace {

// The path with its "." and ".." segments worked out, as a browser does before it
// asks for an address (a ".." above the root stays at the root).
std::string withoutDotSegments(const std::string& path) {
    // Collects the segments to keep, then joins them again: "/a/b/../c/./d" becomes "/a/c/d". The
    // leading slash is set aside and put back at the end.
    std::vector<std::string> out;
    size_t start = 0;
    const bool absolute = !path.empty() && path[0] == '/';
    if (absolute) start = 1;
    bool endsInDir = false;
    // The "less or equal" lets a path ending in a slash yield one last empty segment, which is how
    // "/a/" is told from "/a".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string seg = path.substr(start, end - start);
        // Reset for each segment, so in the end it speaks for the last one alone: "/a/b/.." must
        // give "/a/" and not "/a".
        endsInDir = false;
        if (seg == "..") {
            if (!out.empty()) out.pop_back();
            endsInDir = true;
        } else if (seg == ".") {
            endsInDir = true;
        } else if (!(seg.empty() && end == path.size())) {
            // Empty segments inside the path are kept, so "/a//b" stays as it is; only the one
            // after a final slash is left out.
            out.push_back(seg);
        } else {
            endsInDir = !out.empty() || absolute;
        }
        start = end + 1;
    }
    std::string joined = absolute ? "/" : "";
    for (size_t i = 0; i < out.size(); ++i) joined += (i ? "/" : "") + out[i];
    // Without the check for segments, the root path "/" would become "//".
    if (endsInDir && !out.empty()) joined += '/';
    return joined;
}

}  // namespace

std::string HtmlPage::resolve(const std::string& base, const std::string& href) {
    if (href.empty()) return base;
    if (base.empty()) return href;
    litehtml::url u = litehtml::resolve(litehtml::url(base), litehtml::url(href));
    // An address with no scheme or no authority, such as a mailto: link, has no path below a host
    // to tidy and is returned as resolved.
    if (u.scheme().empty() || u.authority().empty()) return u.string();
    return litehtml::url(u.scheme(), u.authority(), withoutDotSegments(u.path()), u.query(), u.fragment()).string();
}

bool HtmlPage::parse(const std::string& html, const std::string& baseUrl) {
    // Must be set before the document is created, because a base element met during parsing is
    // resolved against it.
    m_impl->baseUrl = baseUrl;
    // Clears what belongs to the previous document. Fonts, text textures and images given earlier
    // stay until this object is destroyed.
    m_imageUrls.clear();
    m_quads.clear();
    m_title.clear();
    m_width = -1;
    m_height = 0;
    // The parser reads a C string: anything after a NUL byte is not part of the page.
    m_impl->document = litehtml::document::createFromUTF8(html.c_str(), m_impl.get(), &m_impl->context);
    if (!m_impl->document) return false;
    // A first layout names every image the page uses (their sizes are asked for then).
    m_impl->document->render(320);
    return true;
}

bool HtmlPage::setImage(const std::string& url, const std::string& bytes) {
    return setImage(url, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

bool HtmlPage::setImage(const std::string& url, const std::vector<uint8_t>& bytes) {
    int w = 0, h = 0;
    const char* type = nullptr;
    // The size is read from the header before anything is decoded, so a small file that declares a
    // huge picture is turned away without its pixels being allocated.
    if (!declaredSize(bytes.data(), bytes.size(), w, h, type)) {
        logWarning("webview: %s is not a PNG, JPEG or GIF image", url.c_str());
        return false;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        logWarning("webview: %s declares %dx%d pixels (at most %d a side)", url.c_str(), w, h, kMaxImageSide);
        return false;
    }
    TextureInfo info;
    if (!m_impl->textures.loadImageData(bytes, info, type)) {
        logWarning("webview: cannot decode %s", url.c_str());
        return false;
    }
    // The new texture is made before the old one is released, so a failed replacement leaves the
    // old image in use. Quads already recorded still name the old id, and the new image's size is
    // not yet in the layout: layout() has to run before the page is drawn again.
    auto& slot = m_impl->images[url];
    if (slot.info.id != 0) m_impl->textures.release(slot.info.id);
    slot.info = info;
    return true;
}

void HtmlPage::layout(int width, int viewHeight) {
    m_quads.clear();
    m_impl->full = false;
    m_impl->clips.clear();
    // Both sizes are stored before litehtml is called, because its questions about the client area
    // and the media features are answered from them.
    m_width = std::max(0, width);
    m_impl->viewHeight = std::max(0, viewHeight);
    if (!m_impl->document) {
        m_height = 0;
        return;
    }
    // Makes litehtml judge the media queries again for the new size, so the layout that follows
    // uses the matching rules.
    m_impl->document->media_changed();
    m_impl->document->render(m_width);
    m_height = std::max(0, m_impl->document->height());
    // The clip covers the whole page, not just the visible height, so one drawing pass records
    // every part and scrolling needs no new layout. The document's own width counts when its
    // content is wider than the view.
    litehtml::position clip(0, 0, std::max(m_width, m_impl->document->width()), m_height);
    m_impl->document->draw(0, 0, 0, &clip);
    m_impl->clips.clear();
}

std::string HtmlPage::click(int x, int y) {
    if (!m_impl->document) return std::string();
    // Without this, a click on plain text would return the link of an earlier click.
    m_impl->clicked.clear();
    litehtml::position::vector boxes;
    // litehtml sends button events to the element last found under the pointer, so the move has to
    // come first. Coordinates are those of the page, as recorded by layout(), so the caller adds
    // its scroll offset.
    m_impl->document->on_mouse_over(x, y, x, y, boxes);
    m_impl->document->on_lbutton_down(x, y, x, y, boxes);
    m_impl->document->on_lbutton_up(x, y, x, y, boxes);
    // Ends the hover state that the simulated move began. The boxes to redraw are ignored, as the
    // recorded quads change only in layout().
    m_impl->document->on_mouse_leave(boxes);
    return m_impl->clicked;
}

}  // namespace engine::sdl
