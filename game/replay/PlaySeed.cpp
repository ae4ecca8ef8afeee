#include "PlaySeed.h"

#include "engine/base/Random.h"

namespace {
bool s_hasNext = false;
uint32_t s_next = 0;
}  // namespace

namespace PlaySeed {

uint32_t NewGameSeed() {
    if (s_hasNext) {
        s_hasNext = false;
        return s_next;
    }
    engine::Random& shared = engine::Random::shared();
    if (shared.drawsSinceSeed() == 0) {
        const uint32_t seed = shared.lastSeed();
        shared.next();  // the next game gets a seed of its own
        return seed;
    }
    return shared.next();
}

void SetNextGameSeed(uint32_t seed) {
    s_hasNext = true;
    s_next = seed;
}

void ClearNextGameSeed() {
    s_hasNext = false;
}

}  // namespace PlaySeed
