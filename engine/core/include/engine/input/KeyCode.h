#pragma once
// Keys the engine reports. Back is the platform's back action (the phone's back
// button; Escape and Backspace on the desktop and in the page, a game controller's
// B button). A game controller's A button reports Space, its Start button Pause.
//
//   KeyCode::Back, Menu, Enter, Space, Backspace, arrows, Pause, Other

namespace engine {

enum class KeyCode { Other, Back, Menu, Enter, Space, Backspace, Left, Right, Up, Down, Pause };

}  // namespace engine
