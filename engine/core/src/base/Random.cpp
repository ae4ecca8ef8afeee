/*
 * Hands out two separate process-wide generators, each made on first use.
 */
#include "engine/base/Random.h"

namespace engine {

Random& Random::shared() {
    static Random s_random;
    return s_random;
}

Random& Random::cosmetic() {
    static Random s_random;
    return s_random;
}

}  // namespace engine
