#pragma once
// Appearance steps: how opaque, how tinted and whether a node is shown.
//
//   Fade::toOpacity(seconds, opacity)     to opacity 0-255 from the opacity at the start
//   Fade::toOpaque(seconds)               to 255
//   Fade::toTransparent(seconds)          to 0
//   Tint::toColor(seconds, color)         to the colour (its alpha is ignored)
//   Tint::toColor(seconds, r, g, b)
//   Visibility::show() / Visibility::hide()   makes the node visible or invisible at once

#include <cstdint>

#include "engine/animation/Action.h"
#include "engine/base/Color.h"

namespace engine {

class Fade : public TimedAction {
public:
    static IntrusivePtr<Fade> toOpacity(float duration, uint8_t opacity);
    static IntrusivePtr<Fade> toOpaque(float duration) { return toOpacity(duration, 255); }
    static IntrusivePtr<Fade> toTransparent(float duration) { return toOpacity(duration, 0); }
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Fade(float duration, uint8_t opacity) : TimedAction(duration), m_end(opacity) {}

private:
    uint8_t m_start = 255;
    uint8_t m_end;
};

class Tint : public TimedAction {
public:
    static IntrusivePtr<Tint> toColor(float duration, const Color& color);
    static IntrusivePtr<Tint> toColor(float duration, uint8_t r, uint8_t g, uint8_t b);
    void begin(Node* target) override;
    void update(float t) override;
    IntrusivePtr<Action> clone() const override;

    Tint(float duration, const Color& color) : TimedAction(duration), m_end(color) {}

private:
    Color m_start;
    Color m_end;
};

class Visibility : public InstantAction {
public:
    static IntrusivePtr<Visibility> show();
    static IntrusivePtr<Visibility> hide();
    IntrusivePtr<Action> clone() const override;

    explicit Visibility(bool visible) : m_visible(visible) {}

protected:
    void execute() override;

private:
    bool m_visible;
};

}  // namespace engine
