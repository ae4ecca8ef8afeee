#pragma once
// Changes a node's opacity to a value (0-255) over a duration.
//
//   FadeTo::create(seconds, opacity)

#include <cstdint>

#include "engine/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}

private:
    uint8_t m_start = 255;
    uint8_t m_end;
};

}  // namespace engine
