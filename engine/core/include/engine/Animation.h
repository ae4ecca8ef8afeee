#pragma once
// A list of sprite frames, each shown for the same time. Played by Animate.
//
//   Animation::create(frames, delayPerFrame)
//   Animation::createWithPattern(pattern, delay[, count][, reverse][, pingPong])
//       frames named by printf pattern (one %d) with index 0 … count-1 from the frame
//       cache; count < 0 takes indices from 0 upward until a name has no frame.
//       reverse: order count-1 … 0. pingPong: the frames are followed by the inner
//       frames in the opposite direction (0 1 2 3 2 1). Null when no frame is found.
//   getFrames() / getDelayPerUnit() / getDuration()

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame);
    static RefPtr<Animation> createWithPattern(const std::string& pattern, float delayPerFrame,
                                               int count = -1, bool reverse = false, bool pingPong = false);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    float getDelayPerUnit() const { return m_delay; }
    float getDuration() const { return m_delay * static_cast<float>(m_frames.size()); }

    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delay)
        : m_frames(std::move(frames)), m_delay(delay) {}

private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delay;
};

}  // namespace engine
