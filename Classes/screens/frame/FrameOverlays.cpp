/*
 * Puts temporary layers over the main frame: the loading box, the two picture hints, and the
 * promotion detail's information button and box. Loading boxes and hints are found again by their
 * tags among the frame's children, so the tree itself records what is shown. The information
 * button is remembered in a member instead, and pressing it goes through the frame's callback.
 */
#include "Classes/screens/frame/FrameOverlays.h"

#include "Classes/SceneBase.h"
#include "Classes/data/DataManager.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "Classes/toolkit/CCLayerLoading.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Sprite.h"

// The loading box is added by CCLayerLoading but may be looked up through the frame's constant, so
// differing tags would make one side miss the other's box.
static_assert(VexoSceneMain::kLoadingBoxTag == CCLayerLoading::kLoadingBoxTag, "one loading box tag");
static_assert(VexoSceneMain::kOverlayZOrder == CCLayerLoading::kLoadingBoxZOrder, "overlays share the top layer");

namespace {

constexpr const char* kInstroLivePicture = "instroction_live.png";
constexpr const char* kInstroMenuPicture = "instroction_menu.png";
constexpr const char* kInstroLabel = "使用說明";

// The promotion detail's information button.
constexpr const char* kMoreTitle = "( more>> )";
constexpr const char* kMoreFont = "Tahoma";
constexpr float kMoreFontSize = 30.f;
constexpr float kMoreRightInset = 4.f;
// Subtracted from the window height: in a window 1080 high the button's anchor point sits at y
// 664.
constexpr float kMoreTopInset = 416.f;
constexpr int kMorePriority = -128;
// The information box, as fractions of the window.
constexpr float kInfoBoxWidth = 0.9f;
constexpr float kInfoBoxHeight = 0.95f;

}  // namespace

void FrameOverlays::OpenLoadingBox(bool show) { CCLayerLoading::showLoadingBox(&m_frame, show); }

// The box has to be shown first, because the callback is attached to the child found by its tag.
// If no such child exists, the callback is dropped.
void FrameOverlays::OpenCancellableLoadingBox(std::function<void()> cancel) {
    CCLayerLoading::showLoadingBox(&m_frame, true);
    if (auto* box = dynamic_cast<CCLayerLoading*>(m_frame.getChildByTag(CCLayerLoading::kLoadingBoxTag)))
        box->setOnCancel(std::move(cancel));
}

// Passes on what cancelShown reports for the frame's loading box.
bool FrameOverlays::cancelLoading() { return CCLayerLoading::cancelShown(&m_frame); }

void FrameOverlays::OpenInstroLive(bool show) {
    openPictureOverlay(kInstroLivePicture, VexoSceneMain::kInstroLiveTag, show);
}

void FrameOverlays::OpenInstroMenu(bool show) {
    openPictureOverlay(kInstroMenuPicture, VexoSceneMain::kInstroMenuTag, show);
}

// Safe to repeat in both directions: showing a picture whose tag is present adds no second one,
// and hiding an absent one does nothing. Live and menu hints use separate tags and are switched
// independently.
void FrameOverlays::openPictureOverlay(const std::string& file, int tag, bool show) {
    stage::Node* shown = m_frame.getChildByTag(tag);
    if (show) {
        if (shown) return;
        stage::Sprite* picture = stage::Sprite::create(file);
        // A picture that cannot be created leaves the frame as it was, without an overlay.
        if (!picture) return;
        picture->setAnchorPoint(stage::Point(0, 0));
        picture->setPosition(0, 0);
        picture->setVisible(true);
        // The keys reach nothing under the hints; OK taps them away as a finger does.
        picture->setFocusScope(true);
        picture->setFocusable(true);
        picture->setFocusLabel(kInstroLabel);
        m_frame.addChild(picture, VexoSceneMain::kOverlayZOrder, tag);
    } else if (shown) {
        shown->setVisible(false);
        shown->removeAllChildren(true);
        // Comes last, since the frame may hold the final reference and the pointer must not be
        // used afterwards.
        shown->removeFromParent(true);
    }
}

void FrameOverlays::addMoreButton() {
    // Repeated calls keep the first button, so its callback is connected once.
    if (m_pMoreButton) return;
    stage::ControlButton* more = stage::ControlButton::create(kMoreTitle, kMoreFont, kMoreFontSize);
    more->setTitleColorForState(getCCC3ByType(1), stage::ControlState::Normal);
    more->setTitleColorForState(getCCC3ByType(1), stage::ControlState::Highlighted);
    // Anchored at its right edge, so the title grows to the left and the inset from the window's
    // right side holds for any text width.
    more->setAnchorPoint(stage::Point(1, 0));
    const stage::Size win = SceneBase::getWinSize();
    more->setPosition(win.width - kMoreRightInset, win.height - kMoreTopInset);
    more->setTouchPriority(kMorePriority);
    m_frame.connect(more, &VexoSceneMain::infoMoreTouchCallBack, stage::ControlEvent::TouchDown);
    m_frame.addChild(more);
    m_pMoreButton = more;
}

void FrameOverlays::openPromoInfo() {
    DataManager* dm = DataManager::GetSingleton();
    // The shelf index is read as a promotion only while the promotion detail is the current view;
    // elsewhere the press does nothing.
    if (!dm || dm->m_iViewIndex != VexoSceneMain::kViewPromoDetail) return;
    const stage::Size win = SceneBase::getWinSize();
    // For a 1920 by 1080 window the box measures 1728 by 1026.
    PopUpBox* box = PopUpBox::create(stage::Size(kInfoBoxWidth * win.width, kInfoBoxHeight * win.height));
    if (!box) return;
    const int index = dm->m_iShelfIndex;
    // With three shelves, indexes 0 to 2 pass; -1 or 3 falls to the else branch, and the box still
    // opens with empty texts.
    if (index >= 0 && static_cast<std::size_t>(index) < dm->m_vecShelf.size()) {
        const ShelfItem& shelf = dm->m_vecShelf[static_cast<std::size_t>(index)];
        box->setMessage(shelf.shelfname, shelf.intro);
    } else {
        box->setMessage("", "");
    }
    m_frame.addChild(box, VexoSceneMain::kBoxZOrder);
}
