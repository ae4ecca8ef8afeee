/*
 * Builds a list of sprite frames from numbered names and plays it on a sprite. fromPattern looks
 * the names up in the shared frame store and passes the ordered list to create. PlayFrames takes
 * its duration from the animation and turns progress from 0 to 1 into a frame index. begin must
 * run before update, as it sets the target and shows the first frame.
 */
#include "engine/animation/FrameAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameStore.h"
#include "engine/scene/Sprite.h"

namespace engine {

IntrusivePtr<FrameAnimation> FrameAnimation::create(std::vector<IntrusivePtr<SpriteFrame>> frames, float delayPerFrame) {
    return makeIntrusive<FrameAnimation>(std::move(frames), delayPerFrame);
}

IntrusivePtr<FrameAnimation> FrameAnimation::fromPattern(const std::string& pattern, float delayPerFrame, int count,
                                               bool reverse, bool pingPong) {
    auto& cache = SpriteFrameStore::shared();
    // One name buffer for every frame; a missing frame is not looked up (find would log it).
    std::string name;
    auto frameOf = [&pattern, &cache, &name](int i) -> SpriteFrame* {
        char buf[512];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        name.assign(buf);
        return cache.contains(name) ? cache.find(name) : nullptr;
    };
    std::vector<IntrusivePtr<SpriteFrame>> frames;
    if (count < 0) {
        // A negative count takes frames from 0 up to the first missing name; the limit ends the
        // loop for a pattern that yields the same name each time.
        for (int i = 0; i < 100000; ++i) {
            SpriteFrame* frame = frameOf(i);
            if (!frame) break;
            frames.emplace_back(frame);
        }
    } else {
        frames.reserve(static_cast<size_t>(pingPong && count > 2 ? 2 * count - 2 : count));
        for (int i = 0; i < count; ++i) {
            SpriteFrame* frame = frameOf(i);
            if (!frame) {
                logWarning("FrameAnimation: no sprite frame \"%s\"", name.c_str());
                continue;
            }
            frames.emplace_back(frame);
        }
    }
    if (frames.empty()) return nullptr;
    if (reverse) std::reverse(frames.begin(), frames.end());
    if (pingPong && frames.size() > 2) {
        // The two end frames are not repeated, so a looped run does not hold them twice: 0 1 2 3
        // becomes 0 1 2 3 2 1.
        for (size_t i = frames.size() - 2; i >= 1; --i) frames.push_back(frames[i]);
    }
    return create(std::move(frames), delayPerFrame);
}



PlayFrames::PlayFrames(IntrusivePtr<FrameAnimation> animation)
    : TimedAction(animation ? animation->getDuration() : 0.0f), m_animation(std::move(animation)) {}

IntrusivePtr<PlayFrames> PlayFrames::create(IntrusivePtr<FrameAnimation> animation) {
    if (!animation) return nullptr;
    return makeIntrusive<PlayFrames>(std::move(animation));
}

void PlayFrames::begin(Node* target) {
    TimedAction::begin(target);
    // Matches no index, so the first showFrame is not taken for a repeat.
    m_shown = static_cast<size_t>(-1);
    showFrame(0);
}

void PlayFrames::showFrame(size_t index) {
    const auto& frames = m_animation->getFrames();
    if (index >= frames.size() || index == m_shown) return;
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite) return;
    m_shown = index;
    sprite->setSpriteFrame(frames[index]);
}

void PlayFrames::update(float t) {
    if (!m_target) return;
    size_t n = m_animation->getFrames().size();
    if (n == 0) return;
    double delay = m_animation->getDelayPerUnit();
    size_t index = n - 1;
    if (delay > 0.0 && t < 1.0f) {
        double time = static_cast<double>(t) * m_duration;
        // With delay 0.1 and duration 0.4, t = 0.5 gives index 2; the 1e-6 keeps a quotient just
        // below 2 from showing frame 1.
        index = std::min(n - 1, static_cast<size_t>(std::floor(time / delay + 1e-6)));
    }
    showFrame(index);
}

IntrusivePtr<Action> PlayFrames::clone() const {
    return create(m_animation);
}

}  // namespace engine
