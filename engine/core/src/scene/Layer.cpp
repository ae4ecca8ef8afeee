/*
 * Gives a new layer the runner's design size once the base node has been initialised.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/SceneRunner.h"

namespace engine {

IntrusivePtr<Layer> Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(SceneRunner::shared().getDesignSize());
    return true;
}

}  // namespace engine
