#pragma once
// A layer filled with one colour: an untextured rectangle of its content size,
// drawn with its colour and opacity (the colour's alpha is the initial opacity).
//
//   LayerColor::create(color)            window-sized
//   LayerColor::create(color, w, h)      given size, design units
//   init(color) / init(color, w, h)      for subclasses that derive from a colour layer

#include "engine/Color4B.h"
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);

    void draw(DrawListBuilder& out, const AffineTransform& world) override;
};

}  // namespace engine
