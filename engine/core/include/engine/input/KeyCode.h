#pragma once
// Keys the engine reports. Back is the platform's back action (the phone's back
// button; Escape on the desktop).
//
//   KeyCode::Back, Menu, Enter, Space, Backspace, arrows, Other

namespace engine {

enum class KeyCode { Other, Back, Menu, Enter, Space, Backspace, Left, Right, Up, Down };

}  // namespace engine
