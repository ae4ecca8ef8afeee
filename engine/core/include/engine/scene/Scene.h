#pragma once
// The root of what the SceneRunner shows: a node the size of the window, anchored
// at its bottom left. A screen is usually one layer added to its own scene.
//
//   Scene::create()      an empty scene sized to the window (design units)
//   asTransition()       this scene as a SceneTransition, or null (no run-time type look-up)

#include "engine/scene/Node.h"

namespace engine {

class SceneTransition;

class Scene : public Node {
public:
    static IntrusivePtr<Scene> create();
    bool init() override;
    virtual SceneTransition* asTransition() { return nullptr; }
};

}  // namespace engine
