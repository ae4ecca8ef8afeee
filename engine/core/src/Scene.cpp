/*
 * Builds a node whose content size is the Director's window size at the moment of init.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::shared().getWinSize());
    return true;
}

}  // namespace engine
