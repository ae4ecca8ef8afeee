#include "engine/scene/Scenery.h"

#include "engine/render/DrawListBuilder.h"
#include "engine/scene/SceneRunner.h"

namespace engine {

IntrusivePtr<Scenery> Scenery::create() {
    return engine::create<Scenery>();
}

void Scenery::onEnter() {
    Node::onEnter();
    m_laidFor = Size();
    SceneRunner::shared().addScenery(this);
}

void Scenery::onExit() {
    SceneRunner::shared().removeScenery(this);
    Node::onExit();
}

void Scenery::layOutFor(const Size& frame, const Rect& windowInWorld) {
    if (m_laidFor.width == frame.width && m_laidFor.height == frame.height) return;
    m_laidFor = frame;
    // The window in the parent's space, measured from the scene (a scene that slides in
    // during a transition is laid out where it will come to rest). Screens place their
    // scenery in layers that are not turned, so the box of the mapped corners is exact.
    AffineTransform parentToScene = AffineTransform::IDENTITY;
    for (Node* n = getParent(); n && n->getParent(); n = n->getParent()) {
        parentToScene = AffineTransform::concat(parentToScene, n->getNodeToParentTransform());
    }
    layOut(parentToScene.invert().applyToRect(windowInWorld));
}

void Scenery::visit(DrawListBuilder& out, const AffineTransform& parentWorld) {
    if (!isVisible() || out.letterboxed()) return;
    out.pushArea(false);
    Node::visit(out, parentWorld);
    out.popArea();
}

}  // namespace engine
