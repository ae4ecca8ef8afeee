#include "engine/render/DrawListBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawListBuilder::begin(DrawList& list, const View& view, bool letterboxed) {
    m_list = &list;
    m_letterboxed = letterboxed;
    m_view = &view;
    list.clear();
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
    const uint32_t base = static_cast<uint32_t>(l.vertices.size());
    DrawVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m_view->designToPixel(corners[i]);
        quad[i] = {p.x, p.y, uvs[i].x, uvs[i].y, color.r, color.g, color.b, color.a};
    }
    l.vertices.insert(l.vertices.end(), quad, quad + 4);
    const uint32_t first = static_cast<uint32_t>(l.indices.size());
    const uint32_t order[6] = {base, base + 1, base + 2, base + 2, base + 1, base + 3};
    l.indices.insert(l.indices.end(), order, order + 6);
    bool same = !l.commands.empty() && l.commands.back().texture == texture &&
                l.commands.back().clip.x == clip.x && l.commands.back().clip.y == clip.y &&
                l.commands.back().clip.w == clip.w && l.commands.back().clip.h == clip.h;
    if (same) {
        l.commands.back().indexCount += 6;
    } else {
        l.commands.push_back({texture, clip, first, 6});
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
    m_areaDepth = 0;
    m_current = _tClip{};
    m_list = nullptr;
}

}  // namespace engine
