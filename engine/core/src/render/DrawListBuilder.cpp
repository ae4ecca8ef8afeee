#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawListBuilder::begin(DrawList& list, const View& view, float contentScale, bool letterboxed) {
    m_list = &list;
    m_letterboxed = letterboxed;
    m_view = &view;
    m_contentScale = contentScale;
    // The vertices and indices are overwritten from the start and cut to length at end(): a
    // frame as long as the last one lengthens nothing.
    list.commands.clear();
    // Room for a screen's usual quads from the first frame on, so that play never waits for it.
    if (list.vertices.capacity() < 4 * kQuadsReserved) list.vertices.reserve(4 * kQuadsReserved);
    if (list.indices.capacity() < 6 * kQuadsReserved) list.indices.reserve(6 * kQuadsReserved);
    list.frameWidth = static_cast<int>(std::lround(view.getFrameSize().width));
    list.frameHeight = static_cast<int>(std::lround(view.getFrameSize().height));
    // The pixels whose centres lie inside the fitted area: a fill of the whole design
    // area covers exactly these, so no row or column at its edge is left uncovered.
    const Rect& vp = view.getViewportRect();
    int x0 = std::max(0, static_cast<int>(std::lround(vp.getMinX())));
    int y0 = std::max(0, static_cast<int>(std::lround(vp.getMinY())));
    int x1 = std::min(list.frameWidth, static_cast<int>(std::lround(vp.getMaxX())));
    int y1 = std::min(list.frameHeight, static_cast<int>(std::lround(vp.getMaxY())));
    list.viewport = ClipRect{};
    list.designArea = ClipRect{};
    if (x1 > x0 && y1 > y0) list.designArea = ClipRect{x0, y0, x1 - x0, y1 - y0};
    m_window = view.getWindowRect();
    m_clips.clear();
    m_areaDepth = 0;
    m_current = _tClip{};
    m_quads = 0;
    m_vertices = 0;
    m_indices = 0;
}

void DrawListBuilder::refreshClip() {
    m_current = m_clips.empty() ? _tClip{} : m_clips.back();
    const int top = std::min(m_areaDepth, 8) - 1;
    if (m_current.empty || top < 0 || !m_area[top] || !m_list || m_list->designArea.w <= 0) return;
    ClipRect r = intersectClips(m_current.rect, m_list->designArea);
    if (r.w < 0) {
        m_current.empty = true;
    } else {
        m_current.rect = r;
    }
}

void DrawListBuilder::pushArea(bool clipped) {
    if (m_areaDepth < 8) m_area[m_areaDepth] = clipped || m_letterboxed;
    ++m_areaDepth;
    refreshClip();
}

void DrawListBuilder::popArea() {
    if (m_areaDepth > 0) --m_areaDepth;
    refreshClip();
}

// The corner order must match the one addRect builds. The v axis runs downwards here, so the
// bottom corners take the larger v.
void DrawListBuilder::rectUVs(const Rect& r, bool rotated, Vec2 uvs[4]) {
    float u0 = r.getMinX(), u1 = r.getMaxX(), v0 = r.getMinY(), v1 = r.getMaxY();
    if (!rotated) {
        uvs[0] = {u0, v1};  // bottom left
        uvs[1] = {u1, v1};  // bottom right
        uvs[2] = {u0, v0};  // top left
        uvs[3] = {u1, v0};  // top right
    } else {
        // Stored turned clockwise: the picture's left edge runs along the region's top.
        uvs[0] = {u0, v0};
        uvs[1] = {u0, v1};
        uvs[2] = {u1, v0};
        uvs[3] = {u1, v1};
    }
}

void DrawListBuilder::addQuad(TextureId texture, const Vec2 corners[4], const Vec2 uvs[4],
                              const Color& color) {
    if (!m_list) return;
    if (m_current.empty) return;
    const ClipRect clip = m_current.rect;
    DrawList& l = *m_list;
    // Written in place: the lists are lengthened (a block at a time) only past the last frame's
    // length, and cut to what was written at end().
    const size_t base = m_vertices, first = m_indices;
    if (base + 4 > l.vertices.size()) l.vertices.resize(std::min(l.vertices.capacity(), base + 4 * kQuadsPerBlock));
    if (base + 4 > l.vertices.size()) l.vertices.resize(base + 4 * kQuadsPerBlock);
    if (first + 6 > l.indices.size()) l.indices.resize(std::min(l.indices.capacity(), first + 6 * kQuadsPerBlock));
    if (first + 6 > l.indices.size()) l.indices.resize(first + 6 * kQuadsPerBlock);
    DrawVertex* quad = l.vertices.data() + base;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m_view->designToPixel(corners[i]);
        quad[i] = {p.x, p.y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a};
    }
    uint32_t* order = l.indices.data() + first;
    const uint32_t b = static_cast<uint32_t>(base);
    order[0] = b;
    order[1] = b + 1;
    order[2] = b + 2;
    order[3] = b + 2;
    order[4] = b + 1;
    order[5] = b + 3;
    m_vertices += 4;
    m_indices += 6;
    DrawCommand* last = l.commands.empty() ? nullptr : &l.commands.back();
    if (last && last->texture == texture && last->clip.x == clip.x && last->clip.y == clip.y &&
        last->clip.w == clip.w && last->clip.h == clip.h) {
        last->indexCount += 6;
    } else {
        l.commands.push_back({texture, clip, static_cast<uint32_t>(first), 6});
    }
    ++m_quads;
}

void DrawListBuilder::addRect(TextureId texture, const AffineTransform& world, const Rect& rect,
                              const Rect& uvRect, bool rotated, const Color& color) {
    Vec2 corners[4] = {
        world.apply({rect.getMinX(), rect.getMinY()}), world.apply({rect.getMaxX(), rect.getMinY()}),
        world.apply({rect.getMinX(), rect.getMaxY()}), world.apply({rect.getMaxX(), rect.getMaxY()})};
    Vec2 uvs[4];
    rectUVs(uvRect, rotated, uvs);
    addQuad(texture, corners, uvs, color);
}

void DrawListBuilder::pushClip(const Rect& worldRect) {
    if (!m_view) return;
    Vec2 a = m_view->designToPixel({worldRect.getMinX(), worldRect.getMaxY()});
    Vec2 b = m_view->designToPixel({worldRect.getMaxX(), worldRect.getMinY()});
    int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) + 1e-3f));
    int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) + 1e-3f));
    int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) - 1e-3f));
    int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) - 1e-3f));
    _tClip c;
    if (!m_clips.empty()) {
        const _tClip& outer = m_clips.back();
        if (outer.empty) {
            m_clips.push_back(outer);
            refreshClip();
            return;
        }
        if (outer.rect.w != 0) {
            x0 = std::max(x0, outer.rect.x);
            y0 = std::max(y0, outer.rect.y);
            x1 = std::min(x1, outer.rect.x + outer.rect.w);
            y1 = std::min(y1, outer.rect.y + outer.rect.h);
        }
    }
    if (x1 <= x0 || y1 <= y0) {
        c.empty = true;
    } else {
        c.rect = {x0, y0, x1 - x0, y1 - y0};
    }
    m_clips.push_back(c);
    refreshClip();
}

void DrawListBuilder::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    refreshClip();
}

void DrawListBuilder::end() {
    m_clips.clear();
    if (m_list) {
        m_list->vertices.resize(m_vertices);
        m_list->indices.resize(m_indices);
    }
    m_areaDepth = 0;
    m_current = _tClip{};
    m_list = nullptr;
}

}  // namespace engine
