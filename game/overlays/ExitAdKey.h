#pragma once
// The back key of a screen: it shows the exit ad and changes nothing else. Every
// screen of the game has it. Main thread only.
//
//   ExitAdKey::Attach(owner)   a key listener on owner (it hears keys while owner is in the running
//                              scene): the back key shows the exit ad; false when it cannot be made

#include "engine/scene/Node.h"

namespace ExitAdKey {

bool Attach(engine::Node* owner);

}  // namespace ExitAdKey
