#pragma once
// Frame animation: a list of sprite frames each shown for the same time, and the
// step that plays it on a sprite.
//
// FrameAnimation
//   FrameAnimation::create(frames, delayPerFrame)
//   FrameAnimation::fromPattern(pattern, delay[, count][, reverse][, pingPong])
//       frames named by printf pattern (one %d) with index 0 … count-1 from the sprite-frame
//       store; count < 0 takes indices from 0 upward until a name has no frame.
//       reverse: order count-1 … 0. pingPong: the frames are followed by the inner
//       frames in the opposite direction (0 1 2 3 2 1). Null when no frame is found.
//   getFrames() / getDelayPerUnit() / getDuration()
// PlayFrames                plays an animation once: frame i shows from i * delay. The first
//                           frame is set when it starts; the last stays when it ends. On a node
//                           that is not a sprite it does nothing.
//   PlayFrames::create(animation)       null when animation is null
//   getAnimation()

#include <string>
#include <vector>

#include "engine/animation/Action.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class FrameAnimation : public RefCounted {
public:
    static IntrusivePtr<FrameAnimation> create(std::vector<IntrusivePtr<SpriteFrame>> frames, float delayPerFrame);
    static IntrusivePtr<FrameAnimation> fromPattern(const std::string& pattern, float delayPerFrame, int count = -1,
                                                    bool reverse = false, bool pingPong = false);

    const std::vector<IntrusivePtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

    FrameAnimation(std::vector<IntrusivePtr<SpriteFrame>> frames, float delay)
        : m_frames(std::move(frames)), m_delay(delay) {}

private:
    std::vector<IntrusivePtr<SpriteFrame>> m_frames;
    float m_delay;
};

class PlayFrames : public TimedAction {
public:
    static IntrusivePtr<PlayFrames> create(IntrusivePtr<FrameAnimation> animation);
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;
    FrameAnimation* getAnimation() const { return m_animation.get(); }

    explicit PlayFrames(IntrusivePtr<FrameAnimation> animation);

private:
    void showFrame(size_t index);

    IntrusivePtr<FrameAnimation> m_animation;
    size_t m_shown = static_cast<size_t>(-1);
};

}  // namespace engine
