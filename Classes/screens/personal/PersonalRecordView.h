#pragma once
// What the main frame asks of the view of the personal favourites and play records: its
// edit mode, switched by the frame's top bar, and the deletion the frame's delete box
// confirms. The records view implements it, so the frame needs nothing else of it.

class PersonalRecordView {
public:
    // Edit mode shows selection toggles in place of the play buttons.
    virtual void setEditMode(bool on) = 0;
    virtual bool isEditMode() const = 0;
    // At least one video is chosen for deletion.
    virtual bool hasSelection() const = 0;
    // The list shows at least one video: without one there is nothing to edit.
    virtual bool hasRecords() const = 0;
    // Clears the selection and redraws the list where it stands.
    virtual void refreshTableView() = 0;
    // Deletes the chosen favourites / play records.
    virtual void doDeleteFavor() = 0;
    virtual void doDeleteRecord() = 0;

protected:
    PersonalRecordView() = default;
    ~PersonalRecordView() = default;
};
