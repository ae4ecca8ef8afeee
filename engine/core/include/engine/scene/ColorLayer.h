#pragma once
// A layer filled with one colour: an untextured rectangle of its content size,
// drawn with its colour and opacity (the colour's alpha is the initial opacity).
//
//   ColorLayer::create(color)            window-sized
//   ColorLayer::create(color, w, h)      given size, design units
//   ColorLayer::createShade(color[, w, h])   the same, covering the window (setCoversWindow): the shade
//                                        behind a dialog darkens the scenery beyond the design area too
//   init(color) / init(color, w, h)      for subclasses that derive from a colour layer
//   setCoversWindow(b) / coversWindow()  a shade: drawn out to the window's edges (its rectangle grows by
//                                        what the window shows beyond the design area on each side),
//                                        not clipped to the design area

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class ColorLayer : public Layer {
public:
    static IntrusivePtr<ColorLayer> create(const Color& color);
    static IntrusivePtr<ColorLayer> create(const Color& color, float width, float height);
    static IntrusivePtr<ColorLayer> createShade(const Color& color);
    static IntrusivePtr<ColorLayer> createShade(const Color& color, float width, float height);
    bool init() override;
    bool init(const Color& color);
    bool init(const Color& color, float width, float height);

    void setCoversWindow(bool on) { m_coversWindow = on; }
    bool coversWindow() const { return m_coversWindow; }

    void draw(DrawListBuilder& out, const AffineTransform& world) override;

private:
    bool m_coversWindow = false;
};

}  // namespace engine
