#include "engine/RemoveSelf.h"

#include "engine/Node.h"

namespace engine {

// An instant action that takes its target out of its parent, passing on the cleanup choice.
RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return makeRef<RemoveSelf>(cleanup);
}

void RemoveSelf::execute() {
    // Keeps the node alive until the call returns, as the parent may hold the last other
    // reference.
    RefPtr<Node> node(m_target);
    node->removeFromParent(m_cleanup);
}

RefPtr<Action> RemoveSelf::clone() const {
    return create(m_cleanup);
}

}  // namespace engine
