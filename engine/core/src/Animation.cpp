/*
 * Builds animations from given frames, or from cached sprite frames whose names come from a
 * printf-style pattern numbered from 0.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame) {
    return makeRef<Animation>(std::move(frames), delayPerFrame);
}

RefPtr<Animation> Animation::createWithPattern(const std::string& pattern, float delayPerFrame, int count,
                                               bool reverse, bool pingPong) {
    auto& cache = SpriteFrameCache::shared();
    auto nameOf = [&pattern](int i) {
        char buf[512];
        std::snprintf(buf, sizeof buf, pattern.c_str(), i);
        return std::string(buf);
    };
    std::vector<RefPtr<SpriteFrame>> frames;
    // A negative count takes frames up to the first number the cache lacks. A given count logs the
    // gaps and skips them, so the animation may have fewer frames than count.
    if (count < 0) {
        for (int i = 0; i < 100000; ++i) {
            std::string name = nameOf(i);
            if (!cache.hasSpriteFrame(name)) break;
            frames.emplace_back(cache.getSpriteFrameByName(name));
        }
    } else {
        for (int i = 0; i < count; ++i) {
            std::string name = nameOf(i);
            if (!cache.hasSpriteFrame(name)) {
                log("Animation: no sprite frame \"%s\"", name.c_str());
                continue;
            }
            frames.emplace_back(cache.getSpriteFrameByName(name));
        }
    }
    if (frames.empty()) return nullptr;
    if (reverse) std::reverse(frames.begin(), frames.end());
    if (pingPong && frames.size() > 2) {
        // Adds the inner frames backwards without the two ends: 0 1 2 3 becomes 0 1 2 3 2 1, so a
        // loop shows no end frame twice in a row. The size check above keeps size() - 2 from
        // wrapping for a single frame.
        for (size_t i = frames.size() - 2; i >= 1; --i) frames.push_back(frames[i]);
    }
    return create(std::move(frames), delayPerFrame);
}

}  // namespace engine
