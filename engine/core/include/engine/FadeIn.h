#pragma once
// Fades a node to full opacity (255) over a duration.
//
//   FadeIn::create(seconds)

#include "engine/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override;

    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

}  // namespace engine
