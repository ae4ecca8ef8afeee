/*
 * Reads a picture's size straight from the fixed positions at the start of a PNG file, fetched
 * through the installed file service, so tests can load textures without decoding or drawing
 * anything.
 */
#include "PngHeaderLoader.h"

#include <cstring>

#include "engine/services/Services.h"

namespace treeline_assets {

namespace {

// The top byte is widened first, as shifting a byte of 0x80 or more by 24 would overflow a signed
// int.
uint32_t be32(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace

bool PngHeaderLoader::pngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), type (4), width (4) and height (4).
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    width = static_cast<int>(be32(bytes.data() + 16));
    height = static_cast<int>(be32(bytes.data() + 20));
    // A size of 2^31 or more turns negative in the cast and is refused here, as is zero.
    return width > 0 && height > 0;
}

bool PngHeaderLoader::loadImage(const std::string& path, engine::TextureInfo& out) {
    std::vector<uint8_t> bytes;
    if (!engine::services().files || !engine::services().files->readFile(path, bytes)) return false;
    if (!pngSize(bytes, out.width, out.height)) return false;
    // A new id for each successful load, even of the same path.
    out.id = m_next++;
    return true;
}

bool PngHeaderLoader::renderText(const std::string&, float, const std::string&, engine::TextureInfo&) {
    return false;
}

void PngHeaderLoader::release(engine::TextureId) {}

}  // namespace treeline_assets
