#pragma once
// The incoming scene slides in from the left over the outgoing one.
//
//   TransitionSlideInL::create(seconds, scene)

#include "engine/TransitionScene.h"

namespace engine {

class TransitionSlideInL : public TransitionScene {
public:
    static RefPtr<TransitionSlideInL> create(float duration, RefPtr<Scene> scene);
    bool init(float duration, RefPtr<Scene> scene);

protected:
    void drawTransition(DrawListBuilder& out, const AffineTransform& world, float progress) override;
    void progressed(float progress) override;
};

}  // namespace engine
