#pragma once
// Turns what nodes draw (design units, y up) into a DrawList (framebuffer pixels,
// y down). Consecutive quads with the same texture and clip share one command.
// Clip rectangles nest: each push intersects with the one around it.
//
//   begin(list, view[, contentScale[, letterboxed]])  start a frame into list (cleared), sized to the
//                                     view; contentScale: texture pixels per design unit (contentScale());
//                                     letterboxed: everything keeps to the design area and scenery draws
//                                     nothing (the frame as it was before screens had scenery; for comparisons)
//   letterboxed()
//   addQuad(texture, corners, uvs, color)   corners bl, br, tl, tr in design space;
//                                     uvs in the same order; texture 0 = untextured
//   addRect(texture, world, rect, uvRect, rotated, color)
//                                     rect in node space mapped by world; uvRect normalised
//                                     region the texels occupy in the texture (top left origin);
//                                     rotated: the picture is stored turned 90 degrees clockwise
//   rectUVs(uvRect, rotated, uvs)     the four uvs (bl, br, tl, tr) addRect would use
//   pushClip(worldRect) / popClip()   design-space rectangle (axis-aligned box of it)
//   pushArea(clipped) / popArea()     whether what follows keeps to the design area (the scene
//                                     runner draws the scenes clipped; scenery and shades that
//                                     cover the window lift it); pushed clips still apply
//   windowRect()                      the whole frame in design units (View::getWindowRect)
//   designSize()                      the design area's size, design units
//   end()                             finish the frame: the list holds exactly what was added
//   quadCount()

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/View.h"

namespace engine {

class DrawListBuilder {
public:
    void begin(DrawList& list, const View& view, float contentScale = 1.0f, bool letterboxed = false);
    float contentScale() const { return m_contentScale; }
    bool letterboxed() const { return m_letterboxed; }
    void addQuad(TextureId texture, const Vec2 corners[4], const Vec2 uvs[4], const Color& color);
    void addRect(TextureId texture, const AffineTransform& world, const Rect& rect, const Rect& uvRect,
                 bool rotated, const Color& color);
    static void rectUVs(const Rect& uvRect, bool rotated, Vec2 uvs[4]);
    void pushClip(const Rect& worldRect);
    void popClip();
    void pushArea(bool clipped);
    void popArea();
    const Rect& windowRect() const { return m_window; }
    Size designSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }
    void end();
    size_t quadCount() const { return m_quads; }

private:
    DrawList* m_list = nullptr;
    const View* m_view = nullptr;
    struct _tClip {
        ClipRect rect;
        bool empty = false;
    };
    void refreshClip();
    std::vector<_tClip> m_clips;
    static constexpr size_t kQuadsPerBlock = 32;
    static constexpr size_t kQuadsReserved = 512;
    // pushed by pushArea (deeper pushes than the array holds count but keep the innermost
    // kept); none pushed: the design area does not clip. A fixed array: a frame allocates nothing.
    bool m_area[8] = {};
    int m_areaDepth = 0;
    _tClip m_current;          // what clips a quad now: the innermost clip, and the design area
    Rect m_window;
    bool m_letterboxed = false;
    size_t m_quads = 0;
    size_t m_vertices = 0, m_indices = 0;  // written so far: the lists hold more room until end()
    float m_contentScale = 1.0f;
};

}  // namespace engine
