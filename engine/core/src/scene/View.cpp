/*
 * Fits a design area into a frame of pixels and converts between the two. Both setters end in fit,
 * which works out the scales and the viewport that the getters read. Viewport y runs down from the
 * frame's top and design y runs up, hence the flips.
 */
#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

void View::setFrameSize(float width, float height) {
    m_frame = Size(width, height);
    fit();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy, float topMargin) {
    // fit divides by the design size, so an empty one is refused and the old one kept.
    if (width <= 0.0f || height <= 0.0f) return;
    m_design = Size(width, height);
    m_policy = policy;
    m_topMargin = topMargin;
    fit();
}

// Frame 1000 x 600 and design 400 x 300 give ratios 2.5 and 2. ShowAll takes 2, a viewport of 800
// x 600 at (100, 0); NoBorder takes 2.5, 1000 x 750 at (0, -75).
void View::fit() {
    float fw = m_frame.width, fh = m_frame.height, dw = m_design.width, dh = m_design.height;
    if (fw <= 0.0f || fh <= 0.0f) {
        m_scaleX = m_scaleY = 1.0f;
        m_viewport = Rect(0, 0, dw, dh);
        return;
    }
    switch (m_policy) {
        case ResolutionPolicy::ExactFit:
            m_scaleX = fw / dw;
            m_scaleY = fh / dh;
            break;
        case ResolutionPolicy::NoBorder:
            m_scaleX = m_scaleY = std::max(fw / dw, fh / dh);
            break;
        case ResolutionPolicy::ShowAll:
            m_scaleX = m_scaleY = std::min(fw / dw, fh / dh);
            break;
    }
    float vw = dw * m_scaleX, vh = dh * m_scaleY;
    float x = (fw - vw) * 0.5f;
    float y = (fh - vh) * 0.5f;
    // A margin smaller than one pixel either way leaves the picture centred.
    if (m_policy == ResolutionPolicy::ShowAll && std::fabs(m_topMargin) >= 1.0f) y = m_topMargin;
    m_viewport = Rect(x, y, vw, vh);
}

float View::getVerticalShift() const {
    return m_viewport.origin.y - (m_frame.height - m_viewport.size.height) * 0.5f;
}

// The whole frame in design units: in the ShowAll case above, x starts at -50 and the width is
// 500.
Rect View::getWindowRect() const {
    if (m_frame.width <= 0.0f || m_frame.height <= 0.0f) return Rect(0.0f, 0.0f, m_design.width, m_design.height);
    const float left = -m_viewport.origin.x / m_scaleX;
    const float top = m_design.height + m_viewport.origin.y / m_scaleY;
    return Rect(left, top - m_frame.height / m_scaleY, m_frame.width / m_scaleX, m_frame.height / m_scaleY);
}

Size View::getVisibleSize() const {
    // Only NoBorder cuts the design area: 600 / 2.5 leaves 240 of 300 visible, so getVisibleOrigin
    // gives y = 30.
    if (m_policy != ResolutionPolicy::NoBorder) return m_design;
    return Size(std::min(m_design.width, m_frame.width / m_scaleX),
                std::min(m_design.height, m_frame.height / m_scaleY));
}

Vec2 View::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return Vec2((m_design.width - v.width) * 0.5f, (m_design.height - v.height) * 0.5f);
}

Vec2 View::pixelToDesign(const Vec2& p) const {
    return Vec2((p.x - m_viewport.origin.x) / m_scaleX,
                m_design.height - (p.y - m_viewport.origin.y) / m_scaleY);
}

}  // namespace engine
