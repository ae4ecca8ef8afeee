#pragma once
// Plays an animation once on a sprite: frame i shows from i * delay. The first
// frame is set when the action starts; the last one stays when it ends. Running it
// on a node that is not a sprite does nothing.
//
//   Animate::create(animation)       null when animation is null
//   getAnimation()

#include "engine/ActionInterval.h"
#include "engine/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;
    Animation* getAnimation() const { return m_animation.get(); }

    explicit Animate(RefPtr<Animation> animation);

private:
    void showFrame(size_t index);

    RefPtr<Animation> m_animation;
    size_t m_shown = static_cast<size_t>(-1);
};

}  // namespace engine
