#pragma once
// The frame's circular menu in the lower-left corner: the main button with the current
// area's face, the ring of five area icons over the window mask, the station sub-menu
// (a table of eight sections with its more-arrow), the personal sub-menu (records,
// favourites, settings) and the collapsed unit that stands for either one.
//
// It builds these nodes under the frame, keeps them in line with the data manager's view
// and section numbers, and answers their taps: an area icon opens its area, a station
// cell or a personal button swaps the frame's view in place. The frame owns it, is the
// station table's data source and delegate, and routes every menu event here; the nodes
// it keeps are borrowed from the frame's tree, hence weak.

#include <array>
#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"

namespace stage {
class ControlButton;
class MenuItemToggle;
class Node;
class ScrollView;
class Sprite;
class TableView;
class TableViewCell;
}  // namespace stage

class MaskLayer;
class VexoSceneMain;

class FrameRingMenu {
public:
    // The area icons on the ring.
    static constexpr std::size_t kIconCount = 5;

    explicit FrameRingMenu(VexoSceneMain& frame) : m_frame(frame) {}

    // The base, the main button, the ring, the sub-menus, the collapsed unit and the masks.
    void build();

    // -- Keeping in line ----------------------------------------------------------------------
    // The toggle's face for the current view, then updateMenuManager.
    void alignWithView();
    void updateMenuManager();
    // Shows the icon ring over the window mask, or hides both and restores the sub-menu of
    // the current area.
    void setMaskShow(bool show);
    void showSubMenu();
    void hideAllSubMenu();
    void showMenuStation(bool show);
    void showMenuPersonal(bool show);
    void setStationTableTouch(bool on);

    // -- Taps ---------------------------------------------------------------------------------
    // The main button toggles the icon ring; an area icon opens its area.
    void mainButtonCallback(stage::Ref* sender, stage::ControlEvent event);
    // The collapsed unit opens the area's expanded sub-menu.
    void closeMenuUnit(stage::Ref* sender, stage::ControlEvent event);
    // A personal sub-view: play records, favourites or settings, swapped in place.
    void personalButtonPressed(stage::Ref* sender, stage::ControlEvent event);
    // The more-arrow's end of the station menu: brings the next sections into view.
    void moreSectionsPressed(stage::Ref* sender, stage::ControlEvent event);
    // "<<" at its other end: the sections before.
    void earlierSectionsPressed(stage::Ref* sender, stage::ControlEvent event);

    // -- Station table ------------------------------------------------------------------------
    stage::Size cellSize() const;
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int idx);
    // A station section, swapped in place; ignored while the icon ring is open.
    void tableCellTouched(stage::TableViewCell* cell);
    static void setCellHighlighted(stage::TableViewCell* cell, bool on);
    // The more-arrow shows while sections remain hidden to the right, "<<" while some
    // are hidden to the left.
    void scrollViewDidScroll(stage::ScrollView* view);
    // The station table's cell of the section shown (the movie section for a genre or a
    // movie's detail), -1 outside the station.
    static int currentStationCell();
    // Marks the current section among the cells in view.
    void markCurrentSection();

    // -- Lookups ------------------------------------------------------------------------------
    // The station section of table cell `cell` (cell 4 is section 15, cell 5 section 14),
    // -1 outside the table.
    static int sectionOfCell(int cell);
    // The title bar's name of a station section, "" for any other number.
    static std::string sectionTitle(int section);
    // The cell's picture, normal or highlighted; "" outside the table.
    static std::string cellPicture(int cell, bool highlighted);
    // The collapsed unit's picture of a section (station, 97, personal), "" for others.
    static std::string menuUnitPicture(int section);
    // The section toggle's index for a view, -1 where it stays as it is.
    static int toggleIndexFor(int view, int section);
    // The view number of the area icon at `index` in ring order.
    static int viewOfIcon(std::size_t index);

    // -- Nodes, null when absent --------------------------------------------------------------
    stage::ControlButton* mainButton() const { return m_pMainButton.get(); }
    stage::Sprite* iconRing() const { return m_pIconRing.get(); }
    stage::MenuItemToggle* sectionToggle() const { return m_pSectionToggle.get(); }
    stage::ControlButton* areaIcon(std::size_t index) const;
    MaskLayer* windowMask() const { return m_pWindowMask.get(); }
    stage::TableView* stationTable() const { return m_pStationTable.get(); }
    stage::Node* stationMenu() const { return m_pStationMenu.get(); }
    stage::Node* personalMenu() const { return m_pPersonalMenu.get(); }
    stage::Node* menuUnit() const { return m_pMenuUnit.get(); }
    stage::Sprite* menuUnitIcon() const { return m_pMenuUnitIcon.get(); }
    stage::ControlButton* menuUnitButton() const { return m_pMenuUnitButton.get(); }
    stage::Sprite* moreArrow() const { return m_pMoreArrow.get(); }
    stage::ControlButton* moreSectionsButton() const { return m_pMoreSectionsButton.get(); }
    stage::Sprite* backArrow() const { return m_pBackArrow.get(); }
    stage::ControlButton* earlierSectionsButton() const { return m_pEarlierSectionsButton.get(); }
    stage::ControlButton* recordsButton() const { return m_pRecordsButton.get(); }
    stage::ControlButton* favouritesButton() const { return m_pFavouritesButton.get(); }
    stage::ControlButton* settingsButton() const { return m_pSettingsButton.get(); }

private:
    void buildStationMenu(stage::Node* base);
    void buildPersonalMenu(stage::Node* base);
    void buildMenuUnit(stage::Node* base);
    // Pulls an icon placed on the ring's edge back toward the ring's corner.
    static void generalCirclePoint(stage::Node* icon, float degrees);
    void setMenuUnitPicture(const std::string& file);
    static void markCell(stage::TableViewCell* cell, bool current);
    void setToggleIndex(int index);
    bool isRingOpen() const;
    // The section of a station view or a detail with an icon in the collapsed unit.
    static bool isStationSection(int section);

    // The owner; it outlives this part.
    VexoSceneMain& m_frame;
    stage::WeakRef<stage::Sprite> m_pBase;
    stage::WeakRef<stage::ControlButton> m_pMainButton;
    stage::WeakRef<stage::Sprite> m_pIconRing;
    stage::WeakRef<stage::MenuItemToggle> m_pSectionToggle;
    std::array<stage::WeakRef<stage::ControlButton>, kIconCount> m_pAreaIcons;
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
    stage::WeakRef<stage::Sprite> m_pBackArrow;
    stage::WeakRef<stage::ControlButton> m_pEarlierSectionsButton;
    stage::WeakRef<stage::ControlButton> m_pRecordsButton;
    stage::WeakRef<stage::ControlButton> m_pFavouritesButton;
    stage::WeakRef<stage::ControlButton> m_pSettingsButton;
};
