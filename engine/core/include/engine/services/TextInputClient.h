#pragma once
// What a text field (the EditBox) offers the backend's text input. The backend
// calls these only from TextInput::dispatchEvents(), in the input phase.
//
//   insertText(utf8)          committed text (typed keys, an IME's final choice)
//   deleteBackward()          remove the character before the caret
//   setComposition(utf8)      text the IME is still composing ("" when none); shown, not committed
//   returnPressed()           the return / done key
//   inputEnded()              the backend ended the input (focus lost, keyboard closed)

#include <string>

namespace engine {

class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    virtual void setComposition(const std::string& utf8) = 0;
    virtual void returnPressed() = 0;
    virtual void inputEnded() = 0;
};

}  // namespace engine
