/*
 * Stands in for a texture loader without making pixels: an image gets its size from the PNG
 * header, and text gets an estimated size from its characters. Both paths take the next id from
 * m_next and enter it in m_live, and release() takes it out again. A failed load or an empty text
 * uses up no id.
 */
#include "engine/headless/HeadlessTextureLoader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Needs at + 3 to be inside b. Bytes 00 00 01 00 give 256.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
           uint32_t{b[at + 3]};
}
}  // namespace

bool HeadlessTextureLoader::readPngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes reach just to the end of the height field, so this check covers every index read
    // below.
    if (b.size() < 24 || !std::equal(kSignature, kSignature + 8, b.begin())) return false;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    uint32_t w = bigEndian(b, 16), h = bigEndian(b, 20);
    // The upper limit keeps both casts to int in range.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool HeadlessTextureLoader::loadImage(const std::string& path, TextureInfo& out) {
    // Recorded before the file is opened, so paths that fail to load are listed too.
    m_paths.push_back(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> head(24);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than 24 bytes leaves a shorter vector, which readPngSize refuses instead of
    // reading zero padding.
    head.resize(static_cast<size_t>(in.gcount()));
    int w = 0, h = 0;
    if (!readPngSize(head, w, h)) {
        logWarning("HeadlessTextureLoader: \"%s\" is not a PNG", path.c_str());
        return false;
    }
    out = {m_next++, w, h};
    m_live.insert(out.id);
    return true;
}

bool HeadlessTextureLoader::renderText(const std::string&, float size, const std::string& text,
                                       TextureInfo& out) {
    // Written as a negation so that a NaN size is refused too.
    if (text.empty() || !(size > 0.0f)) return false;
    double widest = 0.0, line = 0.0;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        uint32_t cp = c;
        if (n > 1 && i + n <= text.size()) {
            // The mask keeps the lead byte's payload bits: E3 81 82 starts as 3, then becomes 0xC1
            // and 0x3042. A sequence cut off by the end of the text skips this and counts as its
            // lead byte.
            cp = c & (0x7F >> n);
            for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += n;
        if (cp == '\n') {
            ++lines;
            line = 0.0;
            continue;
        }
        // Code points from 0x2E80 up count as full width, others as half: at size 20, one of each
        // makes 30 wide and 25 high.
        line += cp >= 0x2E80 ? size : size * 0.5;
        widest = std::max(widest, line);
    }
    out = {m_next++, std::max(1, static_cast<int>(std::ceil(widest))),
           static_cast<int>(std::ceil(lines * size * 1.25))};
    m_live.insert(out.id);
    return true;
}

void HeadlessTextureLoader::release(TextureId id) {
    m_live.erase(id);
}

}  // namespace engine
