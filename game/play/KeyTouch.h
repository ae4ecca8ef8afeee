#pragma once
// Keys and game-controller buttons that play as touches: a held key holds a touch on
// a button, a pressed key taps one. The touches go through the input router like a
// finger's, so they do exactly what the finger would, and a dialog that opens while
// a key is held ends its touch as it ends a finger's (a cancel). Main thread only.
//
//   KeyTouch::AttachHold(owner, target)       while Space (a controller's A), Enter or Up is held, a touch is
//                                             held on the centre of target() (null: no touch starts); the
//                                             listener hears keys while owner is in the running scene
//   KeyTouch::AttachTap(owner, key, open, button)   while open() holds, key goes no further and taps the
//                                             centre of button() (null: nothing yet, a panel sliding in);
//                                             otherwise it passes on to what lies below (the screen's own key)
//   KeyTouch::Tap(node)                       a tap (began and ended) on node's centre now
//   KeyTouch::kHoldTouch / kTapTouch          the touch ids they use (no finger or mouse has them)

#include <functional>

#include "engine/input/KeyCode.h"
#include "engine/scene/Node.h"

namespace KeyTouch {

constexpr int kHoldTouch = -1;
constexpr int kTapTouch = -2;

bool AttachHold(engine::Node* owner, std::function<engine::Node*()> target);
bool AttachTap(engine::Node* owner, engine::KeyCode key, std::function<bool()> open,
               std::function<engine::Node*()> button);
void Tap(const engine::Node* node);

}  // namespace KeyTouch
