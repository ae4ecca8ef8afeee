#pragma once
// Textures and system-font glyphs come from the backend. The core asks for them
// by resource name and keeps the returned handles in its texture cache.
//
//   loadImage(path, out)                  decode an image file; false when missing or damaged
//   renderText(font, size, text, out)     rasterise UTF-8 text in a system font, white on transparent
//   release(id)                           free a texture made by either call
//   serial()                              names this loader for the whole run (see ServiceSerial)

#include <string>

#include "engine/render/DrawList.h"
#include "engine/services/ServiceSerial.h"

namespace engine {

struct TextureInfo {
    TextureId id = 0;
    int width = 0;    // pixels
    int height = 0;   // pixels
};

class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    virtual bool loadImage(const std::string& path, TextureInfo& out) = 0;
    // size in pixels of the em; text may hold several lines separated by '\n'.
    virtual bool renderText(const std::string& font, float size, const std::string& text,
                            TextureInfo& out) = 0;
    virtual void release(TextureId id) = 0;
    uint64_t serial() const { return m_serial.value(); }

private:
    ServiceSerial m_serial;
};

}  // namespace engine
