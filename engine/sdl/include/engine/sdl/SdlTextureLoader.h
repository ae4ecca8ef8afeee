#pragma once
// Images and system-font text as textures of an SdlRenderer.
//
//   SdlTextureLoader(renderer, fonts)     both must outlive the loader
//   loadImage(path, out)                  PNG, JPEG, ... read through services().files; false when missing or damaged
//   renderText(font, size, text, out)     UTF-8 text, white on transparent, lines split at '\n' and left-aligned
//   release(id)                           free a texture made by either call
//
// A path that is not absolute is a resource name, resolved with FileService::fullPath.
// Empty text gives a transparent texture one pixel wide and one line high.

#include "engine/platform/TextureLoader.h"

namespace engine::sdl {

class SdlRenderer;
class SystemFonts;

class SdlTextureLoader : public TextureLoader {
public:
    SdlTextureLoader(SdlRenderer& renderer, SystemFonts& fonts) : m_renderer(renderer), m_fonts(fonts) {}
    bool loadImage(const std::string& path, TextureInfo& out) override;
    bool renderText(const std::string& font, float size, const std::string& text, TextureInfo& out) override;
    void release(TextureId id) override;

private:
    SdlRenderer& m_renderer;
    SystemFonts& m_fonts;
};

}  // namespace engine::sdl
