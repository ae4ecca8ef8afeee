#pragma once
// The root of what the Director shows: a node the size of the window, anchored
// at its bottom left. A screen is usually one layer added to its own scene.
//
//   Scene::create()      an empty scene sized to the window (design units)

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace engine
