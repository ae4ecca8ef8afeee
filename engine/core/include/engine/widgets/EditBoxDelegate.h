#pragma once
// What an edit box tells its owner. All calls come in the input phase.
//
//   editBoxEditingDidBegin(box)          text entry started
//   editBoxTextChanged(box, text)        the committed text changed
//   editBoxReturn(box)                   the return / done key
//   editBoxEditingDidEnd(box)            text entry ended (after return, or when closed)
//   editBoxTextRefused(box, why)         typed or pasted text was not taken whole (what fitted was)

#include <string>

namespace engine {

class EditBox;

// Why an edit box did not take text it was given.
enum class EditBoxRefusal {
    TooLong,           // the box was full; the characters past the limit were dropped
    ControlCharacter,  // tabs, line breaks and other control characters are never taken
    InvalidText,       // bytes that are not well-formed UTF-8 (dropped)
};

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextRefused(EditBox*, EditBoxRefusal) {}
};

}  // namespace engine
