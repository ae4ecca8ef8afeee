// libFuzzer target of the web view's page loading: an input is a page's HTML,
// optionally followed by a NUL byte and the bytes every picture of the page gets.
// The page is parsed, its pictures decoded, laid out at three widths (a resize)
// and clicked at a few points, drawing into a software renderer with the system
// fonts, as a desktop web view does with what it downloads. Nothing may crash,
// leak or read out of bounds however broken the page or the pictures are.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/HtmlPage.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/sdl/SystemFonts.h"

namespace {

struct _tBackend {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    engine::sdl::SystemFonts* fonts = nullptr;
    engine::sdl::SdlRenderer* renderer = nullptr;
    engine::sdl::SdlTextureLoader* loader = nullptr;

    _tBackend() {
        engine::setLogSink([](const std::string&) {});  // the page's complaints are expected
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        sdl = SDL_CreateSoftwareRenderer(surface);
        fonts = new engine::sdl::SystemFonts();
        renderer = new engine::sdl::SdlRenderer(sdl);
        loader = new engine::sdl::SdlTextureLoader(*renderer, *fonts);
    }
};

_tBackend& Backend() {
    static _tBackend* backend = new _tBackend();  // lives for the whole run
    return *backend;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    _tBackend& b = Backend();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string html = input.substr(0, cut);
    const std::vector<uint8_t> picture =
        cut == std::string::npos ? std::vector<uint8_t>() : std::vector<uint8_t>(data + cut + 1, data + size);

    engine::sdl::HtmlPage page(*b.fonts, *b.loader);
    if (!page.parse(html, "http://ads.test/api/production/screen2/screen2_index.php?app_id=5")) return 0;
    for (const std::string& url : page.imageUrls()) page.setImage(url, picture);
    for (int width : {320, 57, 1080}) {
        page.layout(width, 480);
        for (const auto& q : page.quads()) {
            if (q.texture != 0) {
                int w = 0, h = 0;
                b.renderer->textureSize(q.texture, w, h);  // every quad names a live texture
            }
        }
        page.click(width / 2, 20);
        page.click(5, page.height() / 2);
    }
    return 0;
}
