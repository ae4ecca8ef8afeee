#pragma once
// What a frame draws, built by the core and rendered the same way by every backend:
// indexed textured triangles with per-vertex colour, batched by texture and clip.
//
// Positions are framebuffer pixels, origin at the top left, y downward, already
// through the design-resolution fit. u, v are normalised texture coordinates.
// Nothing is drawn outside the viewport, the fitted design area: the letter-box
// bars stay the clear colour whatever a node reaches beyond the design area.
// Colours are straight (not premultiplied) alpha; the texel is multiplied by the
// vertex colour and blended with source-over.

#include <cstdint>
#include <vector>

namespace engine {

using TextureId = uint32_t;               // 0 = no texture (a solid white texel)

struct DrawVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;       // framebuffer pixels; w == 0 means no clipping
};

struct DrawCommand {
    TextureId texture = 0;
    ClipRect clip;
    uint32_t firstIndex = 0;              // into DrawList::indices
    uint32_t indexCount = 0;              // a multiple of 3
};

struct DrawList {
    int frameWidth = 0, frameHeight = 0;  // pixels
    ClipRect viewport;                    // the fitted design area, whole pixels; w == 0: the whole frame
    uint8_t clearR = 0, clearG = 0, clearB = 0;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    void clear() { vertices.clear(); indices.clear(); commands.clear(); }
};

}  // namespace engine
