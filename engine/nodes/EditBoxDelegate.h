#pragma once
// Told about the editing of an edit box: the user's typing, not changes made in code.

#include <string>

namespace stage {

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    // The box took the focus; typing goes to it now.
    virtual void editBoxEditingDidBegin(EditBox*) {}
    // Typing changed the text; `text` is the whole new text.
    virtual void editBoxTextChanged(EditBox*, const std::string& /*text*/) {}
    // The box lost the focus (a tap elsewhere, the return key, another box, leaving the
    // scene).
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The return key was pressed; comes right after editBoxEditingDidEnd.
    virtual void editBoxReturn(EditBox*) {}
};

}  // namespace stage
