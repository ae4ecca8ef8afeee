#pragma once
// What a frame draws, built by the core and rendered the same way by every backend:
// indexed textured triangles with per-vertex colour, batched by texture and clip.
//
// Positions are framebuffer pixels, origin at the top left, y downward, already
// through the design-resolution fit. u, v are normalised texture coordinates.
// Nothing is drawn outside the viewport (the whole frame in the scene runner's
// lists). What a screen keeps to its design area carries that area as its clip,
// so that a node reaching beyond it shows nothing there; the scenery around the
// design area and the shades over the whole window carry no clip.
// Colours are straight (not premultiplied) alpha; the texel is multiplied by the
// vertex colour and blended with source-over.
//
//   intersectClips(a, b)    the part two clips share (for backends that nest clips)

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

// The part two clips share; w == 0 (no clipping) gives the other one, and nothing
// shared gives w < 0 (nothing visible).
inline ClipRect intersectClips(const ClipRect& a, const ClipRect& b) {
    if (a.w == 0) return b;
    if (b.w == 0) return a;
    int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    int ax1 = a.x + a.w, bx1 = b.x + b.w, ay1 = a.y + a.h, by1 = b.y + b.h;
    int x1 = ax1 < bx1 ? ax1 : bx1, y1 = ay1 < by1 ? ay1 : by1;
    if (x1 <= x0 || y1 <= y0) return ClipRect{x0, y0, -1, -1};
    return ClipRect{x0, y0, x1 - x0, y1 - y0};
}

struct DrawCommand {
    TextureId texture = 0;
    ClipRect clip;
    uint32_t firstIndex = 0;              // into DrawList::indices
    uint32_t indexCount = 0;              // a multiple of 3
};

struct DrawList {
    int frameWidth = 0, frameHeight = 0;  // pixels
    ClipRect viewport;                    // where anything may be drawn, whole pixels; w == 0: the whole frame
    ClipRect designArea;                  // the fitted design area, whole pixels; w == 0: none
    uint8_t clearR = 0, clearG = 0, clearB = 0;
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    void clear() { vertices.clear(); indices.clear(); commands.clear(); }
};

}  // namespace engine
