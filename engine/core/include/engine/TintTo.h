#pragma once
// Changes a node's colour to a colour over a duration.
//
//   TintTo::create(seconds, color)
//   TintTo::create(seconds, r, g, b)

#include "engine/ActionInterval.h"
#include "engine/Color3B.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, const Color3B& color);
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override;

    TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_end(color) {}

private:
    Color3B m_start;
    Color3B m_end;
};

}  // namespace engine
