#pragma once
// Fades the outgoing scene into a colour over the first half of the duration,
// then the colour into the incoming scene (hidden until halfway).
//
//   TransitionFade::create(seconds, scene[, color])    colour defaults to black

#include "engine/Color3B.h"
#include "engine/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float duration, RefPtr<Scene> scene,
                                         const Color3B& color = Color3B::BLACK);
    bool init(float duration, RefPtr<Scene> scene, const Color3B& color);
    const Color3B& getFadeColor() const { return m_fadeColor; }

protected:
    void drawTransition(DrawListBuilder& out, const AffineTransform& world, float progress) override;
    void progressed(float progress) override;

private:
    Color3B m_fadeColor;
};

}  // namespace engine
