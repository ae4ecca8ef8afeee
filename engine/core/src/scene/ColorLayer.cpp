/*
 * Draws one rectangle of a single colour over the node's content size, with the colour's alpha
 * carried by the node's opacity.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/render/DrawListBuilder.h"

namespace engine {

IntrusivePtr<ColorLayer> ColorLayer::create(const Color& color) {
    return engine::create<ColorLayer>(color);
}

IntrusivePtr<ColorLayer> ColorLayer::create(const Color& color, float width, float height) {
    return engine::create<ColorLayer>(color, width, height);
}

bool ColorLayer::init() {
    return init(Color(0, 0, 0, 0));
}

bool ColorLayer::init(const Color& color) {
    if (!Layer::init()) return false;
    // The colour is split in two: red with alpha 128 becomes opaque red plus opacity 128.
    setColor(color.opaque());
    setOpacity(color.a);
    return true;
}

bool ColorLayer::init(const Color& color, float width, float height) {
    if (!init(color)) return false;
    // Must follow the base init, which sets the content size to the design size.
    setContentSize(Size(width, height));
    return true;
}

void ColorLayer::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    const Size& s = getContentSize();
    if (alpha == 0 || s.width <= 0.0f || s.height <= 0.0f) return;
    out.addRect(0, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), false,
                drawnColor().withAlpha(alpha));
}

}  // namespace engine
