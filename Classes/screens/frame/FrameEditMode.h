#pragma once
// The edit mode of the personal records and its delete box.
//
// The top bar's right button reads "edit" outside edit mode and "delete" inside it.
// Pressed in edit mode with records selected, it opens the one delete box over the
// frame; confirming deletes the selected favourites or play records, cancelling keeps
// them, and either way edit mode ends. Without a selection the button only leaves edit
// mode. The records view comes from the frame; the box is borrowed from the frame's tree
// and its buttons call the frame, which routes them here.

#include "engine/base/WeakRef.h"

class PopUpBox;
class VexoSceneMain;

class FrameEditMode {
public:
    explicit FrameEditMode(VexoSceneMain& frame) : m_frame(frame) {}

    void setEdit(bool on);
    // Edit, delete (through the delete box) or leave edit mode.
    void rightButtonPressed();
    void deleteConfirmed();
    void deleteCancelled();
    // The open delete box, or null.
    PopUpBox* deleteBox() const;

private:
    void closeDeleteBox();

    // The owner; it outlives this part.
    VexoSceneMain& m_frame;
    stage::WeakRef<PopUpBox> m_pDeleteBox;
};
