/*
 * Makes the target node visible in one go when execute is called.
 */
#include "engine/Show.h"

#include "engine/Node.h"

namespace engine {

RefPtr<Show> Show::create() {
    return makeRef<Show>();
}
void Show::execute() {
    m_target->setVisible(true);
}
RefPtr<Action> Show::clone() const {
    return create();
}

}  // namespace engine
