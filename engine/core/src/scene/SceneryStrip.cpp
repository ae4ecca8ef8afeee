#include "engine/scene/SceneryStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawListBuilder.h"

namespace engine {

IntrusivePtr<SceneryStrip> SceneryStrip::create(IntrusivePtr<Node> picture, float period) {
    return engine::create<SceneryStrip>(std::move(picture), period);
}

bool SceneryStrip::init(IntrusivePtr<Node> picture, float period) {
    if (!Scenery::init() || !picture || !(period > 0.0f)) return false;
    m_picture = std::move(picture);
    m_period = period;
    return true;
}

void SceneryStrip::onEnter() {
    Scenery::onEnter();
    m_picture->onEnter();
}

void SceneryStrip::onExit() {
    m_picture->onExit();
    Scenery::onExit();
}

void SceneryStrip::visit(DrawListBuilder& out, const AffineTransform& parentWorld) {
    m_drawn = 0;
    if (!isVisible() || out.letterboxed()) return;
    out.pushArea(false);
    const AffineTransform world = AffineTransform::concat(getNodeToParentTransform(), parentWorld);
    const Rect win = window();
    const Rect box = m_picture->getBoundingBox();  // one copy, in this node's space
    const float shift = m_follow ? m_follow->getPosition().x - m_picture->getPosition().x : 0.0f;
    const float lo = box.getMinX() + shift, hi = box.getMaxX() + shift;
    auto fill = [&](const Color& c, float y0, float y1) {
        if (c.a == 0 || !(y1 > y0)) return;
        out.addRect(0, world, Rect(win.getMinX() - 1.0f, y0, win.size.width + 2.0f, y1 - y0), Rect(0, 0, 1, 1), false,
                    c);
    };
    // A unit past the window's edges, so that rounding leaves no row of the clear colour there.
    fill(m_above, box.getMaxY(), win.getMaxY() + 1.0f);
    fill(m_below, win.getMinY() - 1.0f, box.getMinY());
    if (!m_outsideOnly) {
        drawCopies(out, world, win.getMinX(), win.getMaxX(), shift, lo, hi, true);
    } else {
        // Beside the design area, then above and below it, each through its own clip.
        // Each band reaches one unit into the area, under the screen's own picture, so
        // that the soft edge column of that picture has the copy behind it, not a gap.
        const Size area = out.designSize();
        const float in = 1.0f;
        const Rect bands[4] = {
            Rect(win.getMinX(), win.getMinY(), in - win.getMinX(), win.size.height),
            Rect(area.width - in, win.getMinY(), win.getMaxX() - area.width + in, win.size.height),
            Rect(0.0f, area.height - in, area.width, win.getMaxY() - area.height + in),
            Rect(0.0f, win.getMinY(), area.width, in - win.getMinY()),
        };
        for (int b = 0; b < 4; ++b) {
            const Rect& band = bands[b];
            if (!(band.size.width > in + 1e-3f) || !(band.size.height > in + 1e-3f)) continue;
            out.pushClip(world.applyToRect(band));
            // Above and below the area the screen covers nothing: every copy there is drawn.
            drawCopies(out, world, band.getMinX(), band.getMaxX(), shift, lo, hi, b < 2);
            out.popClip();
        }
    }
    out.popArea();
}

void SceneryStrip::drawCopies(DrawListBuilder& out, const AffineTransform& world, float x0, float x1, float shift,
                              float lo, float hi, bool beside) {
    const float areaWidth = out.designSize().width;
    const int first = std::max(m_first, static_cast<int>(std::ceil((x0 - hi) / m_period)));
    const int last = std::min(m_last, static_cast<int>(std::floor((x1 - lo) / m_period)));
    for (int k = first; k <= last; ++k) {
        // What of this copy the window shows lies inside the design area: the screen covers it.
        const float shownLo = std::max(x0, lo + k * m_period), shownHi = std::min(x1, hi + k * m_period);
        if (beside && m_skipArea && shownLo >= -1e-3f && shownHi <= areaWidth + 1e-3f) continue;
        AffineTransform place = AffineTransform::translation(shift + k * m_period, 0.0f);
        if (m_mirrored && (k & 1) != 0) {
            // The picture turned over about its own middle, then moved as the copy: it covers
            // the same span, [lo, hi] + k * period.
            place = AffineTransform::concat(AffineTransform::scale(-1.0f, 1.0f),
                                            AffineTransform::translation(lo + hi - shift + k * m_period, 0.0f));
        }
        m_picture->visit(out, AffineTransform::concat(place, world));
        ++m_drawn;
    }
}

}  // namespace engine
