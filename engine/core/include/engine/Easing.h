#pragma once
// Easing curves: pure functions from progress t in [0, 1] to eased progress, with
// f(0) = 0 and f(1) = 1.
//
//   easeIn(t, rate)        t^rate (slow start)
//   easeOut(t, rate)       t^(1/rate) (slow end)
//   easeInOut(t, rate)     easeIn on the first half, mirrored on the second

namespace engine {

float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

}  // namespace engine
