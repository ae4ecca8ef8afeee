/*
 * Draws one plain rectangle over the layer's content size. The given color is split into the
 * node's color and opacity, and draw() skips the rectangle when it would be transparent or empty.
 */
#include "engine/LayerColor.h"

#include "engine/DrawListBuilder.h"

namespace engine {

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    return engine::create<LayerColor>(color);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    return engine::create<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    // Fully transparent, so a layer made without a color draws nothing until its opacity is
    // raised.
    return init(Color4B(0, 0, 0, 0));
}

bool LayerColor::init(const Color4B& color) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!init(color)) return false;
    // Replaces the window size that Layer::init() has set by now.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawListBuilder& out, const AffineTransform& world) {
    uint8_t alpha = drawnOpacity();
    const Size& s = getContentSize();
    if (alpha == 0 || s.width <= 0.0f || s.height <= 0.0f) return;
    out.addRect(0, world, Rect(0, 0, s.width, s.height), Rect(0, 0, 1, 1), false,
                Color4B(drawnColor(), alpha));
}

}  // namespace engine
