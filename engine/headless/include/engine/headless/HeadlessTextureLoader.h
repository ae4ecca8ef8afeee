#pragma once
// Texture loader without a GPU: an image "loads" when its file is a PNG, and only
// its width and height are read from the header (nothing is decoded). renderText
// gives a texture of a plausible size: each character half the em wide (a whole
// em for characters beyond U+2E80, as in East Asian scripts), lines 1.25 em high.
//
//   loadImage(path, out) / renderText(font, size, text, out) / release(id)
//   liveTextures()              textures made and not yet released
//   loadedPaths()               every path asked for, in order
//   clearRecord()               forget the paths asked for so far (the textures stay)
//   HeadlessTextureLoader::readPngSize(bytes, w, h)   the header reader on its own

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/TextureLoader.h"

namespace engine {

class HeadlessTextureLoader : public TextureLoader {
public:
    bool loadImage(const std::string& path, TextureInfo& out) override;
    bool renderText(const std::string& font, float size, const std::string& text, TextureInfo& out) override;
    void release(TextureId id) override;

    size_t liveTextures() const { return m_live.size(); }
    const std::vector<std::string>& loadedPaths() const { return m_paths; }
    void clearRecord() { m_paths.clear(); }
    static bool readPngSize(const std::vector<uint8_t>& bytes, int& width, int& height);

private:
    TextureId m_next = 1;
    std::set<TextureId> m_live;
    std::vector<std::string> m_paths;
};

}  // namespace engine
