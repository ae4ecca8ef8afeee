#pragma once
// The inside of a desktop web view: one page of HTML and CSS laid out by litehtml
// and recorded as textured quads in page pixels (origin at the page's top left).
// Text goes through the backend's system fonts (Japanese included), images through
// the texture loader; backgrounds, borders and list markers are solid quads.
//
// Safety: no script of the page ever runs (script elements are parsed and dropped),
// and the page fetches nothing by itself: the owner fetches the images it names
// (imageUrls) and hands their bytes in. External style sheets are not fetched; a
// page styles itself with <style> elements and style attributes. Malformed markup
// is laid out as well as it goes; a damaged image is refused, never decoded past
// its limits.
//
//   HtmlPage(fonts, textures)      fonts measure text, textures make text and image textures (both
//                                  outlive the page)
//   parse(html, baseUrl)           build the document; false when none can be built (nothing to show)
//   imageUrls()                    after parse: the absolute http(s) URLs of the images used, each once
//   setImage(url, bytes)           decode one of them; false when damaged, not PNG/JPEG/GIF, or larger
//                                  than kMaxImageSide on a side
//   layout(width, viewHeight)      lay out at a width in pixels and record what to draw
//   laidOutWidth() / height()      width of the last layout and the page height it gave, pixels
//   quads()                        what the last layout draws, in page pixels, in drawing order
//   click(x, y)                    a press and release at a page point: the absolute URL of the link
//                                  there, "" when none
//   title()                        the text of the page's <title>, "" without one
//   resolve(base, href)            href made absolute against base (pure)
//
// Main thread only: textures are made on the renderer's thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine::sdl {

class SdlTextureLoader;
class SystemFonts;

class HtmlPage {
public:
    static constexpr int kMaxImageSide = 4096;      // pixels
    static constexpr size_t kMaxImages = 64;        // images fetched for one page
    static constexpr size_t kMaxQuads = 100000;     // quads recorded by one layout

    struct Quad_t {
        TextureId texture = 0;          // 0: a solid colour
        float x = 0, y = 0, w = 0, h = 0;   // page pixels
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        ClipRect clip;                  // page pixels; w == 0: the view's rectangle only
    };

    HtmlPage(SystemFonts& fonts, SdlTextureLoader& textures);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    bool parse(const std::string& html, const std::string& baseUrl);
    const std::vector<std::string>& imageUrls() const { return m_imageUrls; }
    bool setImage(const std::string& url, const std::vector<uint8_t>& bytes);
    bool setImage(const std::string& url, const std::string& bytes);
    void layout(int width, int viewHeight);
    int laidOutWidth() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Quad_t>& quads() const { return m_quads; }
    std::string click(int x, int y);
    const std::string& title() const { return m_title; }
    static std::string resolve(const std::string& base, const std::string& href);

    struct Impl;  // the litehtml container

private:
    std::unique_ptr<Impl> m_impl;
    std::vector<std::string> m_imageUrls;
    std::vector<Quad_t> m_quads;
    std::string m_title;
    int m_width = -1;
    int m_height = 0;
};

}  // namespace engine::sdl
