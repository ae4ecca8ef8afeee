#pragma once
// The running scene's layer of type T, once no transition or scene change is
// under way (null before): what the window tests wait for between screens.

#include "engine/scene/SceneRunner.h"

namespace fixtures {

template <class T>
inline T* Running() {
    engine::SceneRunner& runner = engine::SceneRunner::shared();
    if (runner.isInTransition() || runner.isSceneChangePending()) return nullptr;
    engine::Scene* scene = runner.getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

}  // namespace fixtures
