#pragma once
// A texture loader for tests without a graphics backend: it accepts a file
// that starts with the PNG signature and an IHDR chunk and reports the
// picture's size in pixels. It decodes no pixels.
//
//   PngHeaderLoader::pngSize(bytes, w, h)   the size from a PNG header; false when not a PNG

#include <cstdint>
#include <vector>

#include "engine/platform/TextureLoader.h"

namespace treeline_assets {

class PngHeaderLoader : public engine::TextureLoader {
public:
    static bool pngSize(const std::vector<uint8_t>& bytes, int& width, int& height);

    bool loadImage(const std::string& path, engine::TextureInfo& out) override;
    bool renderText(const std::string& font, float size, const std::string& text,
                    engine::TextureInfo& out) override;
    void release(engine::TextureId id) override;

private:
    engine::TextureId m_next = 1;
};

}  // namespace treeline_assets
