#include "Classes/screens/frame/VexoSceneMain.h"

#include "Classes/data/DataManager.h"
#include "Classes/platform/Player.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/live/VexoNewLiveScene.h"
#include "Classes/screens/personal/PersonalRecordView.h"
#include "Classes/screens/personal/ScenePersonalRecord.h"
#include "Classes/screens/personal/VexoScenePersonalConfig.h"
#include "Classes/screens/promo/ScenePromo.h"
#include "Classes/screens/promo/ScenePromoSub.h"
#include "Classes/screens/station/SceneFree.h"
#include "Classes/screens/station/SceneStation.h"
#include "Classes/screens/station/SceneStationClass.h"
#include "Classes/screens/station/SceneStationSub.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr const char* kPromoTitle = "活動專區";
constexpr const char* kFreeTitle = "免費專區";
// The leave and delete boxes, as fractions of the window.
constexpr float kConfirmBoxWidth = 0.85f;
constexpr float kConfirmBoxHeight = 0.3f;

}  // namespace

// -- Creation -------------------------------------------------------------------------------

stage::Scene* VexoSceneMain::scene() {
    stage::Scene* scene = stage::Scene::create();
    if (VexoSceneMain* frame = VexoSceneMain::create()) scene->addChild(frame);
    return scene;
}

VexoSceneMain* VexoSceneMain::create() {
    auto* frame = new VexoSceneMain();
    return stage::autoreleasedOrNull(frame, frame->init());
}

bool VexoSceneMain::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    hidePlayerView();
    setBackground();
    m_ringMenu->build();
    setFirstView();
    return true;
}

void VexoSceneMain::connect(stage::ControlButton* button,
                            void (VexoSceneMain::*member)(stage::Ref*, stage::ControlEvent),
                            stage::ControlEvent events) {
    if (!button) return;
    stage::WeakRef<VexoSceneMain> weak(this);
    button->addTargetWithActionForControlEvents(
        this,
        [weak, member](stage::Ref* sender, stage::ControlEvent event) {
            VexoSceneMain* self = weak.get();
            if (!self) return;
            // The handler may replace the scene or clear the frame.
            stage::RefPtr<VexoSceneMain> protector(self);
            (self->*member)(sender, event);
        },
        events);
}

void VexoSceneMain::hidePlayerView() {
    if (Player* player = Player::GetSingletonPtr()) player->setPlayerViewVisible(false);
}

stage::Size VexoSceneMain::confirmBoxSize() {
    const stage::Size win = getWinSize();
    return stage::Size(kConfirmBoxWidth * win.width, kConfirmBoxHeight * win.height);
}

std::string VexoSceneMain::viewTitle(int view, int section) {
    switch (view) {
        case kViewStation: return FrameRingMenu::sectionTitle(section);
        case kViewPromo: return kPromoTitle;
        case kViewFree: return kFreeTitle;
        case kViewPersonal:
            if (section == kSectionFavourites) return ScenePersonalRecord::kFavouritesTitle;
            if (section == kSectionRecords) return ScenePersonalRecord::kRecordsTitle;
            return std::string();
        default: return std::string();
    }
}

// -- Content views --------------------------------------------------------------------------

SceneBase* VexoSceneMain::createContentView(ContentView kind) {
    switch (kind) {
        case ContentView::Live: return VexoNewLiveScene::create();
        case ContentView::PersonalConfig: return VexoScenePersonalConfig::create();
        case ContentView::Station: return SceneStation::create();
        case ContentView::StationClass: return SceneStationClass::create();
        case ContentView::StationSub: return SceneStationSub::create();
        case ContentView::Free: return SceneFree::create();
        case ContentView::PersonalRecord: return ScenePersonalRecord::create();
        case ContentView::Promo: return ScenePromo::create();
        case ContentView::PromoSub: return ScenePromoSub::create();
        // The views of the other areas join here as they are built.
        default: return nullptr;
    }
}

SceneBase* VexoSceneMain::getContentView(ContentView kind) const {
    SceneBase* view = m_pViews[static_cast<std::size_t>(kind)].get();
    return view && view->getParent() == this ? view : nullptr;
}

PersonalRecordView* VexoSceneMain::recordView() const {
    return dynamic_cast<PersonalRecordView*>(getContentView(ContentView::PersonalRecord));
}

SceneBase* VexoSceneMain::ensureContentView(ContentView kind) {
    if (SceneBase* view = getContentView(kind)) return view;
    SceneBase* view = createContentView(kind);
    if (!view) return nullptr;
    addChild(view);
    m_pViews[static_cast<std::size_t>(kind)] = view;
    return view;
}

void VexoSceneMain::dropContentView(ContentView kind) {
    stage::WeakRef<SceneBase>& slot = m_pViews[static_cast<std::size_t>(kind)];
    if (SceneBase* view = getContentView(kind)) {
        view->setTouchEnabled(false);
        view->removeAllChildren(true);
        view->removeFromParent(true);
    }
    slot.reset();
}

void VexoSceneMain::clearView() {
    hidePlayerView();
    m_ringMenu->setStationTableTouch(false);
    m_ringMenu->hideAllSubMenu();
    stopAllActions();
    unscheduleAllCallbacks();
    if (recordView()) removeTopLayer();
    for (std::size_t k = 0; k < kContentViewCount; ++k) dropContentView(static_cast<ContentView>(k));
}

// -- First view -----------------------------------------------------------------------------

void VexoSceneMain::setFirstView() { m_pushRoute->setFirstView(); }

void VexoSceneMain::buildFirstView() {
    DataManager* dm = data();
    if (!dm) return;
    if (dm->m_iViewIndex == kViewStart) dm->m_iViewIndex = kViewLive;
    switch (dm->m_iViewIndex) {
        case kViewLive: ensureContentView(ContentView::Live); break;
        case kViewStation: ensureContentView(ContentView::Station); break;
        case kViewCategory: ensureContentView(ContentView::StationClass); break;
        case kViewDetail: ensureContentView(ContentView::StationSub); break;
        case kViewPromo: ensureContentView(ContentView::Promo); break;
        case kViewPromoDetail:
            ensureContentView(ContentView::PromoSub);
            m_overlays->addMoreButton();
            break;
        case kViewPersonal: ensureContentView(ContentView::PersonalConfig); break;
        case kViewFree: ensureContentView(ContentView::Free); break;
        default: break;
    }
    m_ringMenu->alignWithView();
}

void VexoSceneMain::onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    m_pushRoute->onGetVideoDone(state, json);
}

// -- Menu, routed to the ring menu ----------------------------------------------------------

void VexoSceneMain::updateMenuManager() { m_ringMenu->updateMenuManager(); }

void VexoSceneMain::mainButtonCallback(stage::Ref* sender, stage::ControlEvent event) {
    m_ringMenu->mainButtonCallback(sender, event);
}

void VexoSceneMain::setMaskShow(bool show) { m_ringMenu->setMaskShow(show); }

void VexoSceneMain::showSubMenu() { m_ringMenu->showSubMenu(); }

void VexoSceneMain::hideAllSubMenu() { m_ringMenu->hideAllSubMenu(); }

void VexoSceneMain::closeMenuUnit(stage::Ref* sender, stage::ControlEvent event) {
    m_ringMenu->closeMenuUnit(sender, event);
}

void VexoSceneMain::personalButtonPressed(stage::Ref* sender, stage::ControlEvent event) {
    m_ringMenu->personalButtonPressed(sender, event);
}

stage::Size VexoSceneMain::cellSizeForTable(stage::TableView*) { return m_ringMenu->cellSize(); }

int VexoSceneMain::numberOfCellsInTableView(stage::TableView*) { return kStationCellCount; }

stage::TableViewCell* VexoSceneMain::tableCellAtIndex(stage::TableView* table, int idx) {
    return m_ringMenu->tableCellAtIndex(table, idx);
}

void VexoSceneMain::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    m_ringMenu->tableCellTouched(cell);
}

void VexoSceneMain::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) {
    FrameRingMenu::setCellHighlighted(cell, true);
}

void VexoSceneMain::tableCellUnhighlight(stage::TableView*, stage::TableViewCell* cell) {
    FrameRingMenu::setCellHighlighted(cell, false);
}

void VexoSceneMain::scrollViewDidScroll(stage::ScrollView* view) { m_ringMenu->scrollViewDidScroll(view); }

void VexoSceneMain::moreSectionsPressed(stage::Ref* sender, stage::ControlEvent event) {
    m_ringMenu->moreSectionsPressed(sender, event);
}

void VexoSceneMain::earlierSectionsPressed(stage::Ref* sender, stage::ControlEvent event) {
    m_ringMenu->earlierSectionsPressed(sender, event);
}

void VexoSceneMain::scrollViewDidZoom(stage::ScrollView*) {}

// -- Over the views, routed to the overlays -------------------------------------------------

void VexoSceneMain::OpenLoadingBox(bool show) { m_overlays->OpenLoadingBox(show); }

void VexoSceneMain::OpenCancellableLoadingBox(std::function<void()> cancel) {
    m_overlays->OpenCancellableLoadingBox(std::move(cancel));
}

void VexoSceneMain::OpenInstroLive(bool show) { m_overlays->OpenInstroLive(show); }

void VexoSceneMain::OpenInstroMenu(bool show) { m_overlays->OpenInstroMenu(show); }

void VexoSceneMain::infoMoreTouchCallBack(stage::Ref*, stage::ControlEvent) { m_overlays->openPromoInfo(); }

// -- Personal edit mode, routed to the edit mode --------------------------------------------

void VexoSceneMain::setEdit(bool on) { m_editMode->setEdit(on); }

void VexoSceneMain::topLayerRightButtonCallback(stage::Ref*, stage::ControlEvent) { m_editMode->rightButtonPressed(); }

void VexoSceneMain::okButtonCallback(stage::Ref*, stage::ControlEvent) { m_editMode->deleteConfirmed(); }

void VexoSceneMain::cancelButtonCallback(stage::Ref*, stage::ControlEvent) { m_editMode->deleteCancelled(); }

// -- Keys and life --------------------------------------------------------------------------

PopUpBox* VexoSceneMain::getLeaveBox() const {
    PopUpBox* box = m_pLeaveBox.get();
    return box && box->getParent() == this ? box : nullptr;
}

void VexoSceneMain::keyBackClicked() {
    // The one place the back key is decided: a request the user waits for is given up
    // first, then an open box takes it as its cancel, then the view shown (a detail goes
    // back to its list), and only then, on a top-level view, the leave box asks.
    if (m_overlays->cancelLoading()) return;
    if (PopUpBox* box = topBox()) {
        box->cancel();
        return;
    }
    if (SceneBase* view = shownView()) {
        stage::RefPtr<SceneBase> protector(view);
        if (view->onBackKey()) return;
    }
    showLeaveBox();
}

void VexoSceneMain::showLeaveBox() {
    if (PopUpBox* box = getLeaveBox()) {
        box->setVisible(true);
        return;
    }
    PopUpBox* box = PopUpBox::createLeaveBox(confirmBoxSize());
    if (!box) return;
    addChild(box, kBoxZOrder);
    m_pLeaveBox = box;
}

PopUpBox* VexoSceneMain::topBox() const {
    PopUpBox* top = nullptr;
    for (stage::Node* child : getChildren()) {
        auto* box = dynamic_cast<PopUpBox*>(child);
        if (box && box->isVisible() && (!top || box->getLocalZOrder() >= top->getLocalZOrder())) top = box;
    }
    return top;
}

SceneBase* VexoSceneMain::shownView() const {
    for (std::size_t k = 0; k < kContentViewCount; ++k)
        if (SceneBase* view = getContentView(static_cast<ContentView>(k))) return view;
    return nullptr;
}

void VexoSceneMain::keyMenuClicked() {}

void VexoSceneMain::onEnterTransitionDidFinish() { FBaseScene::onEnterTransitionDidFinish(); }

void VexoSceneMain::onExit() {
    clearView();
    SceneBase::onExit();
}
