#pragma once
// Textures for the browser: images decoded by the page before the game starts
// (every picture of the resource folder is preloaded and decoded by the browser),
// system-font text rasterised by a 2D canvas in the page's fonts (Japanese
// included), both uploaded through the WebGL renderer.
//
//   WebTextureLoader(renderer)
//   loadImage(path, out)               a preloaded picture at that path; false when there is none
//   renderText(font, size, text, out)  white text on transparent, lines left-aligned, one line
//                                      height a line; a name holding "Bold" draws bold
//   release(id)

#include "engine/platform/TextureLoader.h"

namespace engine::web {

class WebRenderer;

class WebTextureLoader : public TextureLoader {
public:
    explicit WebTextureLoader(WebRenderer& renderer) : m_renderer(renderer) {}
    bool loadImage(const std::string& path, TextureInfo& out) override;
    bool renderText(const std::string& font, float size, const std::string& text, TextureInfo& out) override;
    void release(TextureId id) override;

private:
    bool upload(unsigned char* rgba, int w, int h, TextureInfo& out);

    WebRenderer& m_renderer;
};

}  // namespace engine::web
