/*
 * Slides the incoming scene in from the left, drawn over the outgoing scene, which stays in place.
 */
#include "engine/TransitionSlideInL.h"

#include "engine/Director.h"

namespace engine {

RefPtr<TransitionSlideInL> TransitionSlideInL::create(float duration, RefPtr<Scene> scene) {
    return engine::create<TransitionSlideInL>(duration, std::move(scene));
}

bool TransitionSlideInL::init(float duration, RefPtr<Scene> scene) {
    return initTransition(duration, std::move(scene));
}

void TransitionSlideInL::progressed(float p) {
    // Starts one window width to the left and ends at 0: with a width of 800, p = 0.75 gives x =
    // -200.
    if (m_in) m_in->setPosition(-Director::shared().getWinSize().width * (1.0f - p), 0.0f);
}

void TransitionSlideInL::drawTransition(DrawListBuilder& out, const AffineTransform& world, float) {
    if (m_out) m_out->visit(out, world);
    if (m_in) m_in->visit(out, world);
}

}  // namespace engine
