#pragma once
// Fades a node to full transparency (0) over a duration.
//
//   FadeOut::create(seconds)

#include "engine/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override;

    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

}  // namespace engine
