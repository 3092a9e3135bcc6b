#pragma once
// The frame every content view lives in.
//
// It builds the content view that the data manager's view number names and holds the
// parts that stand around the views, each with one job: the ring menu with its
// sub-menus and the station's table (FrameRingMenu), the first view from a push
// (FramePushRoute), the personal edit mode with its delete box (FrameEditMode), and the
// overlays: loading box, first-use hints, the promotion's information (FrameOverlays).
// It keeps the leave box of the back key itself. The parts reach one another only
// through the frame's public API; the frame routes keys, taps and answers to them.
//
// Navigation to another area writes the next view and section numbers into the data
// manager and replaces the running scene with a new frame; within one area (a station
// section, a personal sub-view) the frame swaps its view in place.
//
// Content views come from createContentView, which gives null for a view this build does
// not have; the frame then builds nothing there and keeps its menu working.
//
// Every control, table and service answer reaches the frame through a weak link, so
// nothing calls into a frame that has gone.

#include <json/value.h>

#include <array>
#include <memory>
#include <string>

#include "Classes/MainFrame.h"
#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "Classes/screens/frame/FrameEditMode.h"
#include "Classes/screens/frame/FrameOverlays.h"
#include "Classes/screens/frame/FramePushRoute.h"
#include "Classes/screens/frame/FrameRingMenu.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ControlButton;
class MenuItemToggle;
class Scene;
class Sprite;
class TableView;
}  // namespace stage

class MaskLayer;
class PersonalRecordView;
class PopUpBox;

class VexoSceneMain : public SceneBase,
                      public MainFrame,
                      public stage::TableViewDataSource,
                      public stage::TableViewDelegate {
public:
    // -- View numbers (DataManager::m_iViewIndex) ---------------------------------------------
    static constexpr int kViewStart = -1;  // rewritten to live TV
    static constexpr int kViewPromo = 0;
    static constexpr int kViewStation = 1;
    static constexpr int kViewLive = 2;
    static constexpr int kViewFree = 3;
    static constexpr int kViewPersonal = 4;
    static constexpr int kViewCategory = 97;
    static constexpr int kViewDetail = 98;
    static constexpr int kViewPromoDetail = 99;

    // -- Section numbers (DataManager::m_iSectionIndex) ---------------------------------------
    static constexpr int kSectionNone = -1;
    static constexpr int kSectionStationFirst = 10;  // the hot list
    static constexpr int kSectionStationLast = 17;
    static constexpr int kSectionRecords = 40;
    static constexpr int kSectionFavourites = 41;
    static constexpr int kSectionSettings = 42;
    static constexpr int kSectionMovieDetail = 97;  // a detail opened from the movie genres

    // -- Tags and layers ----------------------------------------------------------------------
    static constexpr int kLoadingBoxTag = 99999;
    static constexpr int kInstroLiveTag = 88888;
    static constexpr int kInstroMenuTag = 66666;
    static constexpr int kOverlayZOrder = 2147483647;
    static constexpr int kMenuZOrder = 1000;
    // Boxes stand above the menu.
    static constexpr int kBoxZOrder = 1001;
    static constexpr int kStationCellButtonTag = 1;
    // The bar under the station menu's current section.
    static constexpr int kStationCellMarkTag = 2;
    static constexpr int kStationCellCount = 8;
    static constexpr int kMenuTouchPriority = -2;

    // The content views a frame can hold, one of each at most.
    enum class ContentView {
        Live,            // VexoNewLiveScene
        PersonalConfig,  // VexoScenePersonalConfig
        Promo,           // ScenePromo
        PromoSub,        // ScenePromoSub
        PersonalRecord,  // ScenePersonalRecord
        Station,         // SceneStation
        StationSub,      // SceneStationSub
        Free,            // SceneFree
        StationClass,    // SceneStationClass
    };
    static constexpr std::size_t kContentViewCount = 9;

    // The five areas of the icon ring, in ring order.
    enum class Area { Live, Station, Promo, Personal, Free };
    static constexpr std::size_t kAreaCount = FrameRingMenu::kIconCount;

    // A new scene holding a new frame.
    static stage::Scene* scene();
    static VexoSceneMain* create();
    // Touch and keys on, the host's player view hidden, the background, the menu, and the
    // first view (or the push action that decides it).
    bool init() override;

    // -- First view ---------------------------------------------------------------------------
    // Builds the view of the current view number, once the push action has been looked at
    // (the push route reads it first otherwise), and brings the menu in line.
    void setFirstView();
    // The content view of the current view number, and the menu brought in line; the push
    // route calls it once the push action is settled.
    void buildFirstView();
    // The answer about a push's video, routed to the push route.
    void onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);

    // Taps, the station table's questions and service answers reach the frame, held weakly,
    // and go on to the part whose job they are.

    // -- Menu, routed to the ring menu --------------------------------------------------------
    void updateMenuManager() override;
    void mainButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    void setMaskShow(bool show);
    void showSubMenu() override;
    void hideAllSubMenu() override;
    void closeMenuUnit(stage::Ref* sender, stage::ControlEvent event);
    void personalButtonPressed(stage::Ref* sender, stage::ControlEvent event);

    // -- Station table, answered by the ring menu ---------------------------------------------
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView* view) override;
    void moreSectionsPressed(stage::Ref* sender, stage::ControlEvent event);
    void earlierSectionsPressed(stage::Ref* sender, stage::ControlEvent event);
    void scrollViewDidZoom(stage::ScrollView* view) override;

    // -- Over the views, routed to the overlays -----------------------------------------------
    void OpenLoadingBox(bool show) override;
    void OpenCancellableLoadingBox(std::function<void()> cancel) override;
    void OpenInstroLive(bool show) override;
    void OpenInstroMenu(bool show) override;
    void infoMoreTouchCallBack(stage::Ref* sender, stage::ControlEvent event);

    // -- Personal edit mode, routed to the edit mode ------------------------------------------
    void setEdit(bool on) override;
    void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    void okButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    void cancelButtonCallback(stage::Ref* sender, stage::ControlEvent event);

    // -- Content views ------------------------------------------------------------------------
    // Builds `kind` unless it exists, and adds it.
    SceneBase* ensureContentView(ContentView kind);
    // Removes every content view, closes the sub-menus and hides the host's player view.
    void clearView();
    // The personal records view when it stands in the frame, else null.
    PersonalRecordView* recordView() const;
    static void hidePlayerView();
    // The leave and delete boxes' size, a share of the window.
    static stage::Size confirmBoxSize();

    // -- Keys and life ------------------------------------------------------------------------
    // The back key: closes the open box as its cancel would; else offers the key to the
    // view shown (SceneBase::onBackKey); else shows the one leave box.
    void keyBackClicked() override;
    void keyMenuClicked() override;
    // No data check of its own: the views ask for their data.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Connects `events` of `button` to `member`, the frame held weakly and kept alive while
    // the member runs.
    void connect(stage::ControlButton* button, void (VexoSceneMain::*member)(stage::Ref*, stage::ControlEvent),
                 stage::ControlEvent events);

    // -- Lookups ------------------------------------------------------------------------------
    static int sectionOfCell(int cell) { return FrameRingMenu::sectionOfCell(cell); }
    static std::string cellPicture(int cell, bool highlighted) { return FrameRingMenu::cellPicture(cell, highlighted); }
    // The title of a view in its top bar: the station's section, the area's name, or the
    // personal sub-view; "" for a view that names what it shows itself (a detail, a genre).
    static std::string viewTitle(int view, int section);
    // The view number an area icon opens.
    static int viewOfArea(Area area) { return FrameRingMenu::viewOfIcon(static_cast<std::size_t>(area)); }

    // -- Parts, for the views and for tests; null when absent ---------------------------------
    SceneBase* getContentView(ContentView kind) const;
    FrameRingMenu& ringMenu() { return *m_ringMenu; }
    FramePushRoute& pushRoute() { return *m_pushRoute; }
    FrameEditMode& editMode() { return *m_editMode; }
    FrameOverlays& overlays() { return *m_overlays; }
    stage::ControlButton* getMainButton() const { return m_ringMenu->mainButton(); }
    stage::Sprite* getIconRing() const { return m_ringMenu->iconRing(); }
    stage::MenuItemToggle* getSectionToggle() const { return m_ringMenu->sectionToggle(); }
    stage::ControlButton* getAreaIcon(Area area) const { return m_ringMenu->areaIcon(static_cast<std::size_t>(area)); }
    MaskLayer* getWindowMask() const { return m_ringMenu->windowMask(); }
    stage::TableView* getStationTable() const { return m_ringMenu->stationTable(); }
    stage::Node* getStationMenu() const { return m_ringMenu->stationMenu(); }
    stage::Node* getPersonalMenu() const { return m_ringMenu->personalMenu(); }
    stage::Node* getMenuUnit() const { return m_ringMenu->menuUnit(); }
    stage::Sprite* getMenuUnitIcon() const { return m_ringMenu->menuUnitIcon(); }
    stage::ControlButton* getMenuUnitButton() const { return m_ringMenu->menuUnitButton(); }
    stage::Sprite* getMoreArrow() const { return m_ringMenu->moreArrow(); }
    stage::ControlButton* getMoreSectionsButton() const { return m_ringMenu->moreSectionsButton(); }
    stage::ControlButton* getEarlierSectionsButton() const { return m_ringMenu->earlierSectionsButton(); }
    stage::Sprite* getBackArrow() const { return m_ringMenu->backArrow(); }
    stage::ControlButton* getRecordsButton() const { return m_ringMenu->recordsButton(); }
    stage::ControlButton* getFavouritesButton() const { return m_ringMenu->favouritesButton(); }
    stage::ControlButton* getSettingsButton() const { return m_ringMenu->settingsButton(); }
    stage::ControlButton* getMoreButton() const { return m_overlays->moreButton(); }
    PopUpBox* getDeleteBox() const { return m_editMode->deleteBox(); }
    PopUpBox* getLeaveBox() const;
    bool isFirstViewDone() const { return m_pushRoute->isDone(); }

protected:
    VexoSceneMain() = default;
    ~VexoSceneMain() override = default;

    // The factory of content views: a new autoreleased view, or null for one this build
    // does not have.
    virtual SceneBase* createContentView(ContentView kind);

private:
    // Forgets and removes one view.
    void dropContentView(ContentView kind);
    void showLeaveBox();
    // The visible box in front, or null.
    PopUpBox* topBox() const;
    // The content view the frame shows, or null.
    SceneBase* shownView() const;

    // The parts, built with the frame and gone with it.
    const std::unique_ptr<FrameRingMenu> m_ringMenu = std::make_unique<FrameRingMenu>(*this);
    const std::unique_ptr<FramePushRoute> m_pushRoute = std::make_unique<FramePushRoute>(*this);
    const std::unique_ptr<FrameEditMode> m_editMode = std::make_unique<FrameEditMode>(*this);
    const std::unique_ptr<FrameOverlays> m_overlays = std::make_unique<FrameOverlays>(*this);
    // The content views by kind; each null until built.
    std::array<stage::WeakRef<SceneBase>, kContentViewCount> m_pViews;
    stage::WeakRef<PopUpBox> m_pLeaveBox;
};
