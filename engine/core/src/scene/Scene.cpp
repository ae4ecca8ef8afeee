/*
 * Gives a new scene the runner's design size once the base node has been initialised.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneRunner.h"

namespace engine {

IntrusivePtr<Scene> Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(SceneRunner::shared().getDesignSize());
    return true;
}

}  // namespace engine
