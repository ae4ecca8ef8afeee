/*
 * An instant action that makes its target invisible when it runs.
 */
#include "engine/Hide.h"

#include "engine/Node.h"

namespace engine {

RefPtr<Hide> Hide::create() {
    return makeRef<Hide>();
}
void Hide::execute() {
    m_target->setVisible(false);
}
RefPtr<Action> Hide::clone() const {
    return create();
}

}  // namespace engine
