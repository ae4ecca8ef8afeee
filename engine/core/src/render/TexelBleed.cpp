/*
 * Gives fully transparent texels the colour of their visible neighbours, so that filtered sampling
 * at edges does not blend in unrelated colour. Alpha stays 0, so a filled texel never feeds
 * another and the pass can work in place.
 */
#include "engine/render/TexelBleed.h"

namespace engine {

void bleedIntoTransparent(uint8_t* pixels, int w, int h, int pitch) {
    if (!pixels) return;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = pixels + y * pitch + x * 4;
            if (p[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint8_t* q = pixels + ny * pitch + nx * 4;
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += unsigned(q[c]) * q[3];
                    weight += q[3];
                }
            }
            if (weight == 0) continue;
            // Alpha-weighted and rounded: red 200 at alpha 255 and red 100 at alpha 85 give 175.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((sum[c] + weight / 2) / weight);
        }
    }
}

}  // namespace engine
