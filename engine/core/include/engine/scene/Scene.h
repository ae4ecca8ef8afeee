#pragma once
// The root of what the SceneRunner shows: a node the size of the window, anchored
// at its bottom left. A screen is usually one layer added to its own scene.
//
//   Scene::create()      an empty scene sized to the window (design units)

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static IntrusivePtr<Scene> create();
    bool init() override;
};

}  // namespace engine
