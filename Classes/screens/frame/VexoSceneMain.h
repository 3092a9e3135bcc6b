#pragma once
// The frame every content view lives in.
//
// It draws the circular main menu in the lower-left corner (the main button, the ring of
// five area icons, the station and personal sub-menus and their collapsed unit), builds
// the content view that the data manager's view number names, and owns what lies over
// the views: the loading box, the instruction overlays, the leave box of the back key and
// the delete box of the personal edit mode. A stored push action picks the first view.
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
#include <string>

#include "Classes/MainFrame.h"
#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace stage {
class ControlButton;
class Layer;
class MenuItemToggle;
class Scale9Sprite;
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
    // -- View numbers (DataManager::m_iViewIndex) --------------------------------------------
    static constexpr int kViewStart = -1;  // rewritten to live TV
    static constexpr int kViewPromo = 0;
    static constexpr int kViewStation = 1;
    static constexpr int kViewLive = 2;
    static constexpr int kViewFree = 3;
    static constexpr int kViewPersonal = 4;
    static constexpr int kViewCategory = 97;
    static constexpr int kViewDetail = 98;
    static constexpr int kViewPromoDetail = 99;

    // -- Section numbers (DataManager::m_iSectionIndex) ----------------------------------------
    static constexpr int kSectionNone = -1;
    static constexpr int kSectionStationFirst = 10;  // the hot list
    static constexpr int kSectionStationLast = 17;
    static constexpr int kSectionRecords = 40;
    static constexpr int kSectionFavourites = 41;
    static constexpr int kSectionSettings = 42;
    static constexpr int kSectionMovieDetail = 97;  // a detail opened from the movie genres

    // -- Tags and layers ---------------------------------------------------------------------
    static constexpr int kLoadingBoxTag = 99999;
    static constexpr int kInstroLiveTag = 88888;
    static constexpr int kInstroMenuTag = 66666;
    static constexpr int kOverlayZOrder = 2147483647;
    static constexpr int kMenuZOrder = 1000;
    // Boxes stand above the menu.
    static constexpr int kBoxZOrder = 1001;
    static constexpr int kStationCellButtonTag = 1;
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
    static constexpr std::size_t kAreaCount = 5;

    // A new scene holding a new frame.
    static stage::Scene* scene();
    static VexoSceneMain* create();
    // Touch and keys on, the host's player view hidden, the background, the menu, and the
    // first view (or the push action that decides it).
    bool init() override;

    // -- First view ---------------------------------------------------------------------------
    // Builds the view of the current view number, once the push action has been looked at
    // (LoadPushMessage first otherwise), and brings the menu in line.
    void setFirstView();
    // Consumes the stored push action (erased before anything is built) and builds the
    // first view it names; a video push asks for the video first.
    void LoadPushMessage();
    // The video of a "vod, " push: its category picks the section; the first view follows
    // whatever the answer.
    void onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);

    // -- Menu ---------------------------------------------------------------------------------
    void updateMenuManager() override;
    // The main button toggles the icon ring; an area icon opens its area.
    void mainButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    // Shows the icon ring over the window mask, or hides both and restores the sub-menu of
    // the current area.
    void setMaskShow(bool show);
    void showSubMenu() override;
    void hideAllSubMenu() override;
    void showMenuStation(bool show);
    void showMenuPersonal(bool show);
    // The collapsed unit opens the area's expanded sub-menu.
    void closeMenuUnit(stage::Ref* sender, stage::ControlEvent event);
    // A personal sub-view: play records, favourites or settings, swapped in place.
    void personalButtonPressed(stage::Ref* sender, stage::ControlEvent event);

    // -- Station table ------------------------------------------------------------------------
    stage::Size cellSizeForTable(stage::TableView* table) override;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx) override;
    int numberOfCellsInTableView(stage::TableView* table) override;
    // A station section, swapped in place; ignored while the icon ring is open.
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    // The more-arrow shows while sections remain hidden to the right.
    void scrollViewDidScroll(stage::ScrollView* view) override;
    // The more-arrow's end of the station menu: brings the next sections into view.
    void moreSectionsPressed(stage::Ref* sender, stage::ControlEvent event);
    void scrollViewDidZoom(stage::ScrollView* view) override;

    // -- Over the views -----------------------------------------------------------------------
    void OpenLoadingBox(bool show) override;
    void OpenInstroLive(bool show) override;
    void OpenInstroMenu(bool show) override;
    // The information box of the promotion shown by the detail (view 99).
    void infoMoreTouchCallBack(stage::Ref* sender, stage::ControlEvent event);

    // -- Personal edit mode -------------------------------------------------------------------
    void setEdit(bool on) override;
    // Edit, delete (through the delete box) or leave edit mode.
    void topLayerRightButtonCallback(stage::Ref* sender, stage::ControlEvent event) override;
    void okButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    void cancelButtonCallback(stage::Ref* sender, stage::ControlEvent event);

    // -- Keys and life ------------------------------------------------------------------------
    // Shows the one leave box.
    void keyBackClicked() override;
    void keyMenuClicked() override;
    // Removes every content view, closes the sub-menus and hides the host's player view.
    void clearView();
    // No data check of its own: the views ask for their data.
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // -- Lookups ------------------------------------------------------------------------------
    // The station section of table cell `cell` (cell 4 is section 15, cell 5 section 14),
    // -1 outside the table.
    static int sectionOfCell(int cell);
    // The cell's picture, normal or highlighted; "" outside the table.
    static std::string cellPicture(int cell, bool highlighted);
    // The collapsed unit's picture of a section (station, 97, personal), "" for others.
    static std::string menuUnitPicture(int section);
    // The section toggle's index for a view, -1 where it stays as it is.
    static int toggleIndexFor(int view, int section);
    // The view number an area icon opens.
    static int viewOfArea(Area area);

    // -- Parts, for the views and for tests; null when absent -------------------------------
    SceneBase* getContentView(ContentView kind) const;
    stage::ControlButton* getMainButton() const { return m_pMainButton.get(); }
    stage::Sprite* getIconRing() const { return m_pIconRing.get(); }
    stage::MenuItemToggle* getSectionToggle() const { return m_pSectionToggle.get(); }
    stage::ControlButton* getAreaIcon(Area area) const;
    MaskLayer* getWindowMask() const { return m_pWindowMask.get(); }
    stage::TableView* getStationTable() const { return m_pStationTable.get(); }
    stage::Node* getStationMenu() const { return m_pStationMenu.get(); }
    stage::Node* getPersonalMenu() const { return m_pPersonalMenu.get(); }
    stage::Node* getMenuUnit() const { return m_pMenuUnit.get(); }
    stage::Sprite* getMenuUnitIcon() const { return m_pMenuUnitIcon.get(); }
    stage::ControlButton* getMenuUnitButton() const { return m_pMenuUnitButton.get(); }
    stage::Sprite* getMoreArrow() const { return m_pMoreArrow.get(); }
    stage::ControlButton* getMoreSectionsButton() const { return m_pMoreSectionsButton.get(); }
    stage::ControlButton* getRecordsButton() const { return m_pRecordsButton.get(); }
    stage::ControlButton* getFavouritesButton() const { return m_pFavouritesButton.get(); }
    stage::ControlButton* getSettingsButton() const { return m_pSettingsButton.get(); }
    stage::ControlButton* getMoreButton() const { return m_pMoreButton.get(); }
    PopUpBox* getDeleteBox() const;
    PopUpBox* getLeaveBox() const;
    bool isFirstViewDone() const { return m_bFirstView; }

protected:
    VexoSceneMain() = default;
    ~VexoSceneMain() override = default;

    // The factory of content views: a new autoreleased view, or null for one this build
    // does not have.
    virtual SceneBase* createContentView(ContentView kind);

private:
    // The menu in the lower-left corner and the masks that guard it.
    void setMainLayout();
    void buildStationMenu(stage::Node* base);
    void buildPersonalMenu(stage::Node* base);
    void buildMenuUnit(stage::Node* base);
    // Pulls an icon placed on the ring's edge back toward the ring's corner.
    static void generalCirclePoint(stage::Node* icon, float degrees);

    // Builds `kind` unless it exists, and adds it.
    SceneBase* ensureContentView(ContentView kind);
    // Forgets and removes one view.
    void dropContentView(ContentView kind);
    PersonalRecordView* recordView() const;
    void addMoreButton();
    void setMenuUnitPicture(const std::string& file);
    void setToggleIndex(int index);
    void setStationTableTouch(bool on);
    // Shows or hides a picture overlay under `tag`.
    void openPictureOverlay(const std::string& file, int tag, bool show);
    void closeDeleteBox();
    // The section of a station view or a detail with an icon in the collapsed unit.
    static bool isStationSection(int section);

    // Connects `events` of `button` to `member`, the frame held weakly.
    void connect(stage::ControlButton* button, void (VexoSceneMain::*member)(stage::Ref*, stage::ControlEvent),
                 stage::ControlEvent events);

    // False until the push action has been looked at.
    bool m_bFirstView = false;
    // The menu; children of the frame's tree.
    stage::WeakRef<stage::Sprite> m_pBase;
    stage::WeakRef<stage::ControlButton> m_pMainButton;
    stage::WeakRef<stage::Sprite> m_pIconRing;
    stage::WeakRef<stage::MenuItemToggle> m_pSectionToggle;
    std::array<stage::WeakRef<stage::ControlButton>, kAreaCount> m_pAreaIcons;
    stage::WeakRef<MaskLayer> m_pWindowMask;
    stage::WeakRef<MaskLayer> m_pMenuMask;
    stage::WeakRef<stage::TableView> m_pStationTable;
    stage::WeakRef<stage::Node> m_pStationMenu;
    stage::WeakRef<stage::Node> m_pPersonalMenu;
    stage::WeakRef<stage::Node> m_pMenuUnit;
    stage::WeakRef<stage::Sprite> m_pMenuUnitIcon;
    stage::WeakRef<stage::ControlButton> m_pMenuUnitButton;
    stage::WeakRef<stage::Sprite> m_pMoreArrow;
    stage::WeakRef<stage::ControlButton> m_pMoreSectionsButton;
    stage::WeakRef<stage::ControlButton> m_pRecordsButton;
    stage::WeakRef<stage::ControlButton> m_pFavouritesButton;
    stage::WeakRef<stage::ControlButton> m_pSettingsButton;
    stage::WeakRef<stage::ControlButton> m_pMoreButton;
    // The content views by kind; each null until built.
    std::array<stage::WeakRef<SceneBase>, kContentViewCount> m_pViews;
    stage::WeakRef<PopUpBox> m_pDeleteBox;
    stage::WeakRef<PopUpBox> m_pLeaveBox;
};
