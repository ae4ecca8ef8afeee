/*
 * Draws a rectangle of one colour, either the size of the layer or, for a shade, widened to reach
 * the window's edges. The colour given at creation is split into an opaque colour and an opacity,
 * and draw() joins them again.
 */
#include "engine/scene/ColorLayer.h"

#include <algorithm>

#include "engine/render/DrawListBuilder.h"

namespace engine {

IntrusivePtr<ColorLayer> ColorLayer::create(const Color& color) {
    return engine::create<ColorLayer>(color);
}

IntrusivePtr<ColorLayer> ColorLayer::create(const Color& color, float width, float height) {
    return engine::create<ColorLayer>(color, width, height);
}

IntrusivePtr<ColorLayer> ColorLayer::createShade(const Color& color) {
    IntrusivePtr<ColorLayer> layer = create(color);
    if (layer) layer->setCoversWindow(true);
    return layer;
}

IntrusivePtr<ColorLayer> ColorLayer::createShade(const Color& color, float width, float height) {
    IntrusivePtr<ColorLayer> layer = create(color, width, height);
    if (layer) layer->setCoversWindow(true);
    return layer;
}

bool ColorLayer::init() {
    return init(Color(0, 0, 0, 0));
}

bool ColorLayer::init(const Color& color) {
    if (!Layer::init()) return false;
    // Alpha travels as the node's opacity and not in its colour, so fading the layer later leaves
    // the colour as it was.
    setColor(color.opaque());
    setOpacity(color.a);
    return true;
}

bool ColorLayer::init(const Color& color, float width, float height) {
    if (!init(color)) return false;
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    const Size& s = getContentSize();
    if (alpha == 0 || s.width <= 0.0f || s.height <= 0.0f) return;
    if (!m_coversWindow) {
        out.addRect(0, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), false,
                    drawnColor().withAlpha(alpha));
        return;
    }
    // The margins of the window beyond the design area, on each side.
    const Rect& win = out.windowRect();
    // A margin is zero where the window does not reach past the design area. With a window from x
    // = -20 to 500 and a design width of 480, left and right are both 20, so a layer 480 wide is
    // drawn from -20 with a width of 520.
    const Size area = out.designSize();
    const float left = std::max(0.0f, -win.getMinX()), bottom = std::max(0.0f, -win.getMinY());
    const float right = std::max(0.0f, win.getMaxX() - area.width), top = std::max(0.0f, win.getMaxY() - area.height);
    out.pushArea(false);
    out.addRect(0, world, Rect(-left, -bottom, s.width + left + right, s.height + bottom + top), Rect(0, 0, 1, 1),
                false, drawnColor().withAlpha(alpha));
    out.popArea();
}

}  // namespace engine
