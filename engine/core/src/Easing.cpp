/*
 * Power curves for progress from 0 to 1; a rate of zero or less leaves t unchanged.
 */
#include "engine/Easing.h"

#include <cmath>

namespace engine {

float easeIn(float t, float rate) {
    if (rate <= 0.0f) return t;
    return std::pow(t, rate);
}

float easeOut(float t, float rate) {
    if (rate <= 0.0f) return t;
    return std::pow(t, 1.0f / rate);
}

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float easeInOut(float t, float rate) {
    if (rate <= 0.0f) return t;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, rate);
}

}  // namespace engine
