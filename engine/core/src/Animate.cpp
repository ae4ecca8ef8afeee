/*
 * Plays an animation on a sprite by turning progress into a frame index. m_shown holds the last
 * index set, so the sprite is left alone until the frame changes.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"

namespace engine {

Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0.0f), m_animation(std::move(animation)) {}

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    if (!animation) return nullptr;
    return makeRef<Animate>(std::move(animation));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The largest size_t matches no frame, so a restart sets frame 0 again.
    m_shown = static_cast<size_t>(-1);
    showFrame(0);
}

void Animate::showFrame(size_t index) {
    const auto& frames = m_animation->getFrames();
    if (index >= frames.size() || index == m_shown) return;
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite) return;
    m_shown = index;
    sprite->setSpriteFrame(frames[index]);
}

void Animate::update(float t) {
    if (!m_target) return;
    size_t n = m_animation->getFrames().size();
    if (n == 0) return;
    double delay = m_animation->getDelayPerUnit();
    size_t index = n - 1;
    if (delay > 0.0 && t < 1.0f) {
        double time = static_cast<double>(t) * m_duration;
        // With a duration of 0.4 s and a delay of 0.1 s, t = 0.5 gives index 2. The 1e-6 stops a
        // quotient just under a whole number from showing the previous frame.
        index = std::min(n - 1, static_cast<size_t>(std::floor(time / delay + 1e-6)));
    }
    showFrame(index);
}

RefPtr<Action> Animate::clone() const {
    return create(m_animation);
}

}  // namespace engine
