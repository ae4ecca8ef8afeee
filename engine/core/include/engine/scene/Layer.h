#pragma once
// A full-window node to build a screen in: sized to the window (design units),
// anchored at its bottom left. Touch and key listeners are usually attached to it.
//
//   Layer::create()      an empty layer sized to the window

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static IntrusivePtr<Layer> create();
    bool init() override;
};

}  // namespace engine
