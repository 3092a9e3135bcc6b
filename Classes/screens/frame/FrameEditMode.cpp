/*
 * Switches the personal records between browsing and editing and runs the confirmation before a
 * deletion. A press of the right button enters edit mode, leaves it, or opens the delete box,
 * depending on the records view's own mode and selection. The box's buttons call the frame, and
 * confirming or cancelling closes the box before edit mode ends. The mode itself lives in the
 * records view; only a weak reference to the box is kept here.
 */
#include "Classes/screens/frame/FrameEditMode.h"

#include "Classes/data/DataManager.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "Classes/screens/personal/PersonalRecordView.h"
#include "engine/nodes/ControlButton.h"

#include <cstdint>

namespace {

constexpr const char* kEditOff = "Edit btn_off.png";
constexpr const char* kEditOn = "Edit btn_on.png";
constexpr const char* kDeleteOff = "Delete btn_off.png";
constexpr const char* kDeleteOn = "Delete btn_on.png";
// Out of 255, so an unusable button is drawn at about 35 percent.
constexpr std::uint8_t kUnusableOpacity = 90;

}  // namespace

void FrameEditMode::setEdit(bool on) {
    PersonalRecordView* records = m_frame.recordView();
    if (records) records->setEditMode(on);
    if (on)
        m_frame.setTopLayerButtonRight(kDeleteOff, kDeleteOn);
    else
        m_frame.setTopLayerButtonRight(kEditOff, kEditOn);
    // An empty list has nothing to edit: the button shows it cannot be used.
    if (stage::ControlButton* button = m_frame.getTopLayerButtonRight()) {
        // In edit mode the button stays usable even with an empty list, as it is also the way out.
        // Outside it, only a records view without records disables the button.
        const bool usable = on || !records || records->hasRecords();
        button->setEnabled(usable);
        button->setOpacity(usable ? 255 : kUnusableOpacity);
    }
}

void FrameEditMode::rightButtonPressed() {
    DataManager* dm = DataManager::GetSingleton();
    PersonalRecordView* records = m_frame.recordView();
    if (!dm || dm->m_iViewIndex != VexoSceneMain::kViewPersonal || !records) return;
    if (records->isEditMode()) {
        if (records->hasSelection()) {
            // A second press while the box is open stops here, so boxes never stack.
            if (deleteBox()) return;
            PopUpBox* box = PopUpBox::createDeleteBox(VexoSceneMain::confirmBoxSize());
            if (!box) return;
            box->setOkButtonCallback(&m_frame, &VexoSceneMain::okButtonCallback, stage::ControlEvent::TouchDown);
            box->setCancelButtonCallback(&m_frame, &VexoSceneMain::cancelButtonCallback, stage::ControlEvent::TouchDown);
            m_frame.addChild(box, VexoSceneMain::kBoxZOrder);
            // The frame's tree keeps the box alive; the weak reference goes null once the box is
            // destroyed.
            m_pDeleteBox = box;
            return;
        }
        setEdit(false);
    } else {
        if (!records->hasRecords()) return;
        setEdit(true);
    }
    // Reached only after the mode has changed, so the rows are redrawn for the new mode; opening
    // the box returns earlier.
    records->refreshTableView();
}

// A box that is still alive but no longer a child of the frame counts as closed, so the next press
// can open a new one.
PopUpBox* FrameEditMode::deleteBox() const {
    PopUpBox* box = m_pDeleteBox.get();
    return box && box->getParent() == &m_frame ? box : nullptr;
}

void FrameEditMode::closeDeleteBox() {
    if (PopUpBox* box = deleteBox()) box->closeButtonCallback(nullptr, stage::ControlEvent::None);
    m_pDeleteBox.reset();
}

void FrameEditMode::deleteConfirmed() {
    closeDeleteBox();
    DataManager* dm = DataManager::GetSingleton();
    // The section index picks the list to delete from: favourites for kSectionFavourites, play
    // records for any other section or without a data manager.
    if (PersonalRecordView* records = m_frame.recordView()) {
        if (dm && dm->m_iSectionIndex == VexoSceneMain::kSectionFavourites)
            records->doDeleteFavor();
        else
            records->doDeleteRecord();
    }
    setEdit(false);
}

void FrameEditMode::deleteCancelled() {
    closeDeleteBox();
    setEdit(false);
    if (PersonalRecordView* records = m_frame.recordView()) records->refreshTableView();
}
