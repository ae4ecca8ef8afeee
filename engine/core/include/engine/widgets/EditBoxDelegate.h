#pragma once
// What an edit box tells its owner. All calls come in the input phase.
//
//   editBoxEditingDidBegin(box)          text entry started
//   editBoxTextChanged(box, text)        the committed text changed
//   editBoxReturn(box)                   the return / done key
//   editBoxEditingDidEnd(box)            text entry ended (after return, or when closed)

#include <string>

namespace engine {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
};

}  // namespace engine
