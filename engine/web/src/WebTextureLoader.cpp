/*
 * Turns preloaded pictures and text drawn by the browser into renderer textures. loadImage() and
 * renderText() each obtain an RGBA buffer and pass it to upload(), which registers the texture and
 * frees the buffer. The caller's TextureInfo is written only on success, and its id is later given
 * back through release().
 */
#include "engine/web/WebTextureLoader.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/TexelBleed.h"
#include "engine/services/Services.h"
#include "engine/web/WebRenderer.h"

namespace {

// Draws text with the page's fonts into a canvas; returns malloc'd RGBA (the caller
// frees it) and its size, or 0 when nothing could be drawn.
EM_JS(unsigned char*, treeline_render_text, (const char* text, const char* family, int bold, int px, int* w, int* h), {
    const s = UTF8ToString(text);
    const lines = s.split("\n");
    const canvas = Module.treelineTextCanvas || (Module.treelineTextCanvas = document.createElement("canvas"));
    const ctx = canvas.getContext("2d", {willReadFrequently: true});
    const font = (bold ? "bold " : "") + px + "px " + UTF8ToString(family);
    ctx.font = font;
    const lineHeight = Math.ceil(px * 1.45);
    let width = 1;
    for (const line of lines) width = Math.max(width, Math.ceil(ctx.measureText(line).width));
    const height = Math.max(1, lineHeight * lines.length);
    canvas.width = width;
    canvas.height = height;
    ctx.font = font;
    ctx.clearRect(0, 0, width, height);
    ctx.fillStyle = "#ffffff";
    ctx.textBaseline = "alphabetic";
    for (let i = 0; i < lines.length; ++i) {
        // Places each baseline inside its line box. At 10 px the line height is 15, so the first
        // two baselines fall at 11 and 26.
        ctx.fillText(lines[i], 0, i * lineHeight + Math.round(px * 1.12));
    }
    const pixels = ctx.getImageData(0, 0, width, height).data;
    const ptr = _malloc(pixels.length);
    if (!ptr) return 0;
    HEAPU8.set(pixels, ptr);
    HEAP32[w >> 2] = width;
    HEAP32[h >> 2] = height;
    return ptr;
});

}  // namespace

namespace engine::web {

// Takes ownership of rgba, which must come from malloc; callers must not use it afterwards.
bool WebTextureLoader::upload(unsigned char* rgba, int w, int h, TextureInfo& out) {
    if (!rgba) return false;
    // Changes the pixels in place, so it has to run before they are uploaded. Rows are w * 4
    // bytes, without padding.
    bleedIntoTransparent(rgba, w, h, w * 4);
    TextureId id = m_renderer.addTexture(rgba, w, h);
    // Freed before the id is checked, so a failed upload does not leak the buffer.
    std::free(rgba);
    if (id == 0) return false;
    out.id = id;
    out.width = w;
    out.height = h;
    return true;
}

bool WebTextureLoader::loadImage(const std::string& path, TextureInfo& out) {
    FileService* files = services().files;
    // Pictures are looked up by full path; without a file service the given path is used
    // unchanged.
    const std::string full = files ? files->fullPath(path) : path;
    int w = 0, h = 0;
    char* rgba = emscripten_get_preloaded_image_data(full.c_str(), &w, &h);
    if (!rgba) {
        logWarning("image: no decoded picture for %s", full.c_str());
        return false;
    }
    return upload(reinterpret_cast<unsigned char*>(rgba), w, h, out);
}

bool WebTextureLoader::renderText(const std::string& font, float size, const std::string& text, TextureInfo& out) {
    // Rounds to whole pixels: 23.5 becomes 24, while sizes below 0.5 become 0 and are refused.
    int px = static_cast<int>(size + 0.5f);
    if (px <= 0) return false;
    // The font name decides only the weight; the family list below is the same for every font.
    bool bold = font.find("Bold") != std::string::npos;
    const char* family = "\"Noto Sans CJK JP\", \"Hiragino Sans\", \"Yu Gothic\", sans-serif";
    int w = 0, h = 0;
    unsigned char* rgba = treeline_render_text(text.c_str(), family, bold ? 1 : 0, px, &w, &h);
    if (!rgba) {
        logWarning("text: cannot render \"%s\"", text.c_str());
        return false;
    }
    return upload(rgba, w, h, out);
}

void WebTextureLoader::release(TextureId id) {
    m_renderer.release(id);
}

}  // namespace engine::web
