/*
 * Builds the round menu button in the frame's corner, with its ring of area icons and the station,
 * personal and collapsed menus beside it, and keeps them in line with the DataManager's view and
 * section numbers. Taps arrive through the frame: they write the new state to the DataManager
 * first, then either rearrange the menus or have the frame change its view or scene. build must
 * run before the other steps show anything, since they reach the nodes through weak references and
 * skip what is not there. The menus share one station table, whose touches are switched on and off
 * together with its panel.
 */
#include "Classes/screens/frame/FrameRingMenu.h"

#include <cmath>

#include "Classes/SceneBase.h"
#include "Classes/data/DataManager.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "Classes/toolkit/MaskLayer.h"
#include "Classes/toolkit/PictureLabels.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

namespace {

using Frame = VexoSceneMain;
using Area = VexoSceneMain::Area;

constexpr const char* kBasePicture = "Below Base.png";
constexpr const char* kMainButtonOff = "Circular frame_off base.png";
constexpr const char* kMainButtonOn = "Circular frame_on base.png";
constexpr const char* kRingPicture = "btn masks.png";
constexpr const char* kPanelBody = "Channels-1.png";
constexpr const char* kPanelCap = "Channels-2.png";
constexpr const char* kMoreArrow = "Channels-3.png";
constexpr const char* kUnitArrow = "Channels-4.png";
// Every menu cell has the size of this picture.
constexpr const char* kCellPicture = "icon_01-off.png";
// The station table shows this many whole cells at once, and its panel ends right after
// them, so that no section is cut by the panel's end; the rest come with a drag or the
// more-arrow.
constexpr int kStationCellsInView = 4;
// The section toggle's faces, in toggle index order.
constexpr const char* kToggleFaces[] = {"icon_live.png", "icon_channel.png", "icon_event.png",
                                        "icon_personalized.png", "icon_free.png"};
// These values are positions in kToggleFaces above and are passed to the toggle as its selected
// index, so a change of order there must be repeated here.
constexpr int kToggleLive = 0;
constexpr int kToggleStation = 1;
constexpr int kTogglePromo = 2;
constexpr int kTogglePersonal = 3;
constexpr int kToggleFree = 4;

// The area icons on the ring: pictures and angles in degrees on the quarter circle.
struct RingIcon {
    const char* off;
    const char* on;
    float degrees;
};
// The order follows the Area enum: a tapped icon's position is cast to an Area in
// mainButtonCallback and viewOfIcon. The angles fall from 82 to 10 degrees, so the first icon
// stands nearly straight above the corner and the last almost level with it.
constexpr RingIcon kRingIcons[] = {
    {"icon_1-off.png", "icon_1-on.png", 82.f},   {"icon_2-off.png", "icon_2-on.png", 66.5f},
    {"icon_3-off.png", "icon_3-on.png", 48.5f},  {"icon_4-off.png", "icon_4-on.png", 29.5f},
    {"icon_5-off.png", "icon_5-on.png", 10.f},
};
// Stops the build when an icon is added or taken away without changing kIconCount, which bounds
// the loops over this table and over m_pAreaIcons.
static_assert(sizeof(kRingIcons) / sizeof(kRingIcons[0]) == FrameRingMenu::kIconCount, "one icon per area");
constexpr float kPi = 3.14159f;
// Icons sit this many of their own widths inside the ring's edge.
constexpr float kRingInset = 0.75f;

// The station sections, in table order.
struct StationCell {
    const char* off;
    const char* on;
    int section;
    // The title bar's name of the section, as its icon reads.
    const char* title;
};
// The position here is the cell's index in the table, and the section number is looked up from it.
// The two do not run in step: cell 4 is section 15 and cell 5 is section 14, so a section can't be
// computed from a cell by adding 10.
constexpr StationCell kStationCells[] = {
    {"icon_11-off.png", "icon_11-on.png", 10, "熱門"}, {"icon_09-off.png", "icon_09-on.png", 11, "戲劇"},
    {"icon_08-off.png", "icon_08-on.png", 12, "電影"}, {"icon_07-off.png", "icon_07-on.png", 13, "綜藝"},
    {"icon_05-off.png", "icon_05-on.png", 15, "動漫"}, {"icon_06-off.png", "icon_06-on.png", 14, "音樂"},
    {"icon_04-off.png", "icon_04-on.png", 16, "生活"}, {"icon_10-off.png", "icon_10-on.png", 17, "親子"},
};
static_assert(sizeof(kStationCells) / sizeof(kStationCells[0]) == Frame::kStationCellCount, "one cell per section");
constexpr const char* kMovieDetailUnitPicture = "icon_08-off.png";
// Must stay equal to the movie row's section in kStationCells, because currentStationCell searches
// that table for it.
constexpr int kMovieSection = 12;
// The mark under the station menu's current section.
const stage::Color4B kCurrentMarkColour(255, 107, 92, 255);
constexpr float kCurrentMarkHeight = 5.f;
constexpr float kCurrentMarkInset = 14.f;
// "<<" stands this far inside the table's left end.
constexpr float kBackArrowInset = 6.f;

// The personal sub-views: pictures and their sections.
constexpr const char* kRecordsOff = "icon_03-off.png";
constexpr const char* kRecordsOn = "icon_03-on.png";
constexpr const char* kFavouritesOff = "icon_02-off.png";
constexpr const char* kFavouritesOn = "icon_02-on.png";
constexpr const char* kSettingsOff = "icon_01-off.png";
constexpr const char* kSettingsOn = "icon_01-on.png";

// The lower left anchor at the origin lets the caller widen the piece afterwards and have it grow
// to the right only. Gives null when the picture can't be had, which callers must check.
stage::Scale9Sprite* panelPiece(const std::string& file, stage::Node* parent) {
    stage::Scale9Sprite* piece = SceneBase::getCCScale9SpriteByFile(file);
    if (!piece) return nullptr;
    piece->setAnchorPoint(stage::Point(0, 0));
    piece->setPosition(0, 0);
    parent->addChild(piece);
    return piece;
}

// The rounded end of a menu panel, right of its body.
stage::Sprite* panelCap(stage::Node* parent, float x) {
    stage::Sprite* cap = stage::Sprite::create(kPanelCap);
    if (!cap) return nullptr;
    cap->setAnchorPoint(stage::Point(0, 0));
    cap->setPosition(x, 0);
    parent->addChild(cap);
    return cap;
}

// An arrow picture at the right end of a panel's cap.
stage::Sprite* capArrow(stage::Sprite* cap, const std::string& file) {
    // A missing cap is accepted, so the result of panelCap can be passed on unchecked. The arrow's
    // centre goes one arrow width inside the cap's right edge: with a cap 60 wide and an arrow 20
    // wide it is at 40, which leaves a gap of 10 to the edge.
    stage::Sprite* arrow = cap ? stage::Sprite::create(file) : nullptr;
    if (!arrow) return nullptr;
    const stage::Size& capSize = cap->getContentSize();
    arrow->setPosition(capSize.width - arrow->getContentSize().width, capSize.height / 2);
    cap->addChild(arrow);
    return arrow;
}

// The sub menus start hidden; updateMenuManager and setMaskShow decide later which one the current
// view needs.
stage::Layer* hiddenLayer(stage::Node* parent) {
    stage::Layer* layer = stage::Layer::create();
    layer->setVisible(false);
    parent->addChild(layer);
    return layer;
}

// Accepts null, so that callers can pass a weak reference's node straight in, even when that part
// was never built or has gone.
void setVisible(stage::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Finds the button by its tag, which is why tableCellAtIndex and markCell set that tag. Null for a
// null cell, or when the tagged child is missing or of another type.
stage::ControlButton* cellButton(stage::TableViewCell* cell) {
    return cell ? dynamic_cast<stage::ControlButton*>(cell->getChildByTag(Frame::kStationCellButtonTag)) : nullptr;
}

}  // namespace

// -- Building -------------------------------------------------------------------------------

void FrameRingMenu::build() {
    stage::Sprite* base = stage::Sprite::create(kBasePicture);
    if (!base) return;
    SceneBase::setNodeCenter(base);
    m_frame.addChild(base, Frame::kMenuZOrder);
    m_pBase = base;

    // The main button answers on touch down and the ring's icons on release inside them, yet both
    // go to mainButtonCallback, which tells them apart by the sender.
    stage::ControlButton* mainButton = SceneBase::getButtonByFile(kMainButtonOff, kMainButtonOn);
    m_frame.connect(mainButton, &Frame::mainButtonCallback, stage::ControlEvent::TouchDown);
    SceneBase::setNodeCenter(mainButton);
    base->addChild(mainButton, Frame::kMenuZOrder);
    mainButton->setTouchPriority(Frame::kMenuTouchPriority);
    m_pMainButton = mainButton;

    if (stage::Sprite* ring = stage::Sprite::create(kRingPicture)) {
        ring->setVisible(false);
        base->addChild(ring);
        SceneBase::setNodeCenter(ring);
        m_pIconRing = ring;
        // The ring is a quarter circle around the picture's lower left corner, so its radius is
        // the picture's whole width and not half of it.
        const float radius = ring->getContentSize().width;
        for (std::size_t k = 0; k < kIconCount; ++k) {
            const RingIcon& ringIcon = kRingIcons[k];
            stage::ControlButton* icon = SceneBase::getButtonByFile(ringIcon.off, ringIcon.on);
            const float t = ringIcon.degrees * kPi / 180.f;
            icon->setPosition(radius * std::cos(t), radius * std::sin(t));
            // Moves the icon from the edge, where the line above put it, inwards along the same
            // angle; the position must be set first.
            generalCirclePoint(icon, ringIcon.degrees);
            icon->setTouchPriority(Frame::kMenuTouchPriority);
            m_frame.connect(icon, &Frame::mainButtonCallback, stage::ControlEvent::TouchUpInside);
            ring->addChild(icon);
            m_pAreaIcons[k] = icon;
        }
    }

    // Shows the current area; the ring's icons do the choosing.
    if (stage::MenuItemToggle* toggle = m_frame.getToggleByFile(kToggleFaces[0], kToggleFaces[1], kToggleFaces[2],
                                                                kToggleFaces[3], kToggleFaces[4])) {
        toggle->setEnabled(false);
        toggle->setSelectedIndex(kToggleLive);
        stage::Menu* menu = stage::Menu::create({toggle});
        const stage::Size face = SceneBase::getSizeByFile(kToggleFaces[0]);
        menu->setPosition(face.width / 2, face.height / 2);
        mainButton->addChild(menu);
        m_pSectionToggle = toggle;
    }

    // This transparent mask covers the whole window and is shown and hidden together with the ring
    // by setMaskShow. The menu mask below it is the size of the base picture and stays visible
    // from the start.
    const stage::Size win = SceneBase::getWinSize();
    MaskLayer* windowMask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), win.width, win.height);
    windowMask->setVisible(false);
    m_frame.addChild(windowMask);
    m_pWindowMask = windowMask;
    // Keeps touches on the menu corner away from the content views.
    const stage::Size baseSize = base->getContentSize();
    MaskLayer* menuMask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), baseSize.width, baseSize.height);
    m_frame.addChild(menuMask);
    m_pMenuMask = menuMask;

    // Each of the three becomes a hidden layer on the base, starting at its left edge and leaving
    // the main button's width free before its own content.
    buildStationMenu(base);
    buildPersonalMenu(base);
    buildMenuUnit(base);
}

void FrameRingMenu::generalCirclePoint(stage::Node* icon, float degrees) {
    const float t = degrees * kPi / 180.f;
    const float r = kRingInset * icon->getContentSize().width;
    const stage::Point& p = icon->getPosition();
    icon->setPosition(p.x - r * std::cos(t), p.y - r * std::sin(t));
}

void FrameRingMenu::buildStationMenu(stage::Node* base) {
    stage::Layer* menu = hiddenLayer(base);
    // Stored before the panel is made, so the layer can still be shown and hidden when the panel
    // picture is missing; the table's reference then stays empty and the table steps are skipped.
    m_pStationMenu = menu;
    stage::Scale9Sprite* body = panelPiece(kPanelBody, menu);
    if (!body) return;
    const stage::Size cell = SceneBase::getSizeByFile(kCellPicture);
    const float tableX = SceneBase::getSizeByFile(kMainButtonOff).width;
    const stage::Size view(kStationCellsInView * cell.width, base->getContentSize().height);
    // The width has to be set before the cap is placed, because the cap's x is read back from the
    // body. With a main button 120 wide and cells 80 wide, the table starts at 120, shows 320 and
    // the cap begins at 440.
    body->setPreferredSize(stage::Size(tableX + view.width, body->getContentSize().height));
    stage::Sprite* cap = panelCap(menu, body->getContentSize().width);
    m_pMoreArrow = capArrow(cap, kMoreArrow);
    if (cap) {
        // The whole end of the panel answers, not only the small arrow.
        stage::ControlButton* more = stage::ControlButton::create();
        more->setPreferredSize(cap->getContentSize());
        more->setPosition(cap->getContentSize().width / 2, cap->getContentSize().height / 2);
        more->setTouchPriority(Frame::kMenuTouchPriority);
        m_frame.connect(more, &Frame::moreSectionsPressed, stage::ControlEvent::TouchUpInside);
        more->setFocusLabel("更多分類");
        cap->addChild(more);
        m_pMoreSectionsButton = more;
    }

    // The frame answers the table and routes its questions here; it is held weakly.
    stage::TableView* table = stage::TableView::create(&m_frame, view);
    table->setDelegate(&m_frame);
    table->setDirection(stage::ScrollView::Direction::Horizontal);
    table->setAnchorPoint(stage::Point(0, 0));
    table->setPosition(tableX, 0);
    table->setTouchPriority(Frame::kMenuTouchPriority);
    // Touches stay off until the menu is shown. setStationTableTouch switches them with the
    // panel's visibility, and the two paging buttons read the same flag to tell whether the menu
    // is open.
    table->setTouchEnabled(false);
    // A drag comes to rest on whole sections.
    table->setSnapInterval(cell.width);
    body->addChild(table, 1);
    m_pStationTable = table;

    // "<<" at the table's left end, shown once the menu has paged on: the way back to the
    // first sections without a drag.
    if (stage::Sprite* back = stage::Sprite::create(kMoreArrow)) {
        // The same picture as the more-arrow, mirrored. It is added to the body beside the table
        // and not to the table itself, so it stays in place while the cells scroll beneath it.
        back->setFlipX(true);
        back->setPosition(tableX + back->getContentSize().width / 2 + kBackArrowInset, view.height / 2);
        back->setVisible(false);
        body->addChild(back, 2);
        m_pBackArrow = back;
        stage::ControlButton* earlier = stage::ControlButton::create();
        // The button is wider than the arrow by the inset on both sides and as high as the table,
        // which gives a larger area to hit than the small picture.
        earlier->setPreferredSize(stage::Size(back->getContentSize().width + 2 * kBackArrowInset, view.height));
        earlier->setPosition(back->getPosition());
        // One step away from the table's own priority, because the button lies over the table's
        // first shown cell and the two would otherwise compete for the same touch.
        earlier->setTouchPriority(Frame::kMenuTouchPriority - 1);
        earlier->setVisible(false);
        m_frame.connect(earlier, &Frame::earlierSectionsPressed, stage::ControlEvent::TouchUpInside);
        // Keys page back with left, a cell at a time; this arrow lies over the first
        // shown cell, where no direction could tell the two apart.
        earlier->setFocusable(false);
        body->addChild(earlier, 2);
        m_pEarlierSectionsButton = earlier;
    }
    // Comes last, once the delegate, direction, size and both arrows are in place, since filling
    // the table asks for cells and may report a scroll position.
    table->reloadData();
}

void FrameRingMenu::buildPersonalMenu(stage::Node* base) {
    stage::Layer* menu = hiddenLayer(base);
    m_pPersonalMenu = menu;
    const stage::Size mainSize = SceneBase::getSizeByFile(kMainButtonOff);
    const stage::Size cell = SceneBase::getSizeByFile(kCellPicture);
    if (stage::Scale9Sprite* body = panelPiece(kPanelBody, menu)) {
        // Room for three cells, one for each entry below; a fourth entry needs a wider body. The
        // cap is placed from this width, so it must follow.
        body->setPreferredSize(stage::Size(mainSize.width + 3 * cell.width, body->getContentSize().height));
        panelCap(menu, body->getContentSize().width);
    }
    struct Entry {
        const char* off;
        const char* on;
        stage::WeakRef<stage::ControlButton>* slot;
    };
    const Entry entries[] = {{kRecordsOff, kRecordsOn, &m_pRecordsButton},
                             {kFavouritesOff, kFavouritesOn, &m_pFavouritesButton},
                             {kSettingsOff, kSettingsOn, &m_pSettingsButton}};
    float x = mainSize.width;
    bool first = true;
    // The first button's left edge stands at the main button's right edge and the later ones move
    // on by their own width: with 120 and buttons 80 wide, the edges are 120, 200 and 280, and the
    // body ends at 360. The spacing relies on the pictures being equally wide.
    for (const Entry& entry : entries) {
        stage::ControlButton* button = SceneBase::getButtonByFile(entry.off, entry.on);
        button->setAnchorPoint(stage::Point(0, 0.5f));
        if (!first) x += button->getContentSize().width;
        first = false;
        button->setPosition(x, mainSize.height / 2);
        // Ahead of the mask that guards the menu corner.
        button->setTouchPriority(Frame::kMenuTouchPriority);
        m_frame.connect(button, &Frame::personalButtonPressed, stage::ControlEvent::TouchUpInside);
        menu->addChild(button);
        *entry.slot = button;
    }
}

void FrameRingMenu::buildMenuUnit(stage::Node* base) {
    stage::Layer* unit = hiddenLayer(base);
    m_pMenuUnit = unit;
    const stage::Size mainSize = SceneBase::getSizeByFile(kMainButtonOff);
    const stage::Size cell = SceneBase::getSizeByFile(kCellPicture);
    stage::Scale9Sprite* body = panelPiece(kPanelBody, unit);
    if (!body) return;
    // Half a cell is enough, because the icon is centred on the body's right end and its other
    // half lies over the cap. With a main button 120 wide and a cell of 80, the body ends at 160
    // and the icon reaches from 120 to 200.
    body->setPreferredSize(stage::Size(mainSize.width + 0.5f * cell.width, body->getContentSize().height));
    const float bodyWidth = body->getContentSize().width;
    stage::Sprite* cap = panelCap(unit, bodyWidth);
    capArrow(cap, kUnitArrow);

    stage::Sprite* icon = stage::Sprite::create(kCellPicture);
    if (!icon) return;
    // Without a cap the icon is centred on the body's height instead.
    const float y = (cap ? cap->getContentSize().height : body->getContentSize().height) / 2;
    icon->setPosition(bodyWidth, y);
    unit->addChild(icon);
    m_pMenuUnitIcon = icon;

    // The whole icon opens the expanded menu.
    stage::ControlButton* button = stage::ControlButton::create();
    button->setPreferredSize(icon->getContentSize());
    button->setPosition(icon->getPosition());
    button->setTouchPriority(Frame::kMenuTouchPriority);
    m_frame.connect(button, &Frame::closeMenuUnit, stage::ControlEvent::TouchUpInside);
    unit->addChild(button);
    m_pMenuUnitButton = button;
}

// -- Lookups --------------------------------------------------------------------------------

std::string FrameRingMenu::sectionTitle(int section) {
    for (const StationCell& cell : kStationCells)
        if (cell.section == section) return cell.title;
    // A section that is not in the station table gets an empty title.
    return std::string();
}

// Turns a table index into the section number the DataManager keeps. An index outside the table
// gives kSectionNone, which tableCellTouched takes as nothing to open.
int FrameRingMenu::sectionOfCell(int cell) {
    if (cell < 0 || cell >= Frame::kStationCellCount) return Frame::kSectionNone;
    return kStationCells[cell].section;
}

std::string FrameRingMenu::cellPicture(int cell, bool highlighted) {
    if (cell < 0 || cell >= Frame::kStationCellCount) return std::string();
    return highlighted ? kStationCells[cell].on : kStationCells[cell].off;
}

// Picks the resting picture for the collapsed menu: station sections come from the table, the
// others from the switch. A movie's detail has the same picture as the movie section. An unknown
// section gives an empty name, which setMenuUnitPicture ignores, so the picture shown before
// stays.
std::string FrameRingMenu::menuUnitPicture(int section) {
    for (const StationCell& cell : kStationCells)
        if (cell.section == section) return cell.off;
    switch (section) {
        case Frame::kSectionMovieDetail: return kMovieDetailUnitPicture;
        case Frame::kSectionRecords: return kRecordsOff;
        case Frame::kSectionFavourites: return kFavouritesOff;
        case Frame::kSectionSettings: return kSettingsOff;
        default: return std::string();
    }
}

// The answer -1 means that no face fits, and setToggleIndex then leaves the toggle as it is. A
// detail without a section counts as the free area, with a section as the station area. In the
// personal view the settings have a face, while records and favourites give -1.
int FrameRingMenu::toggleIndexFor(int view, int section) {
    switch (view) {
        case Frame::kViewStart:
        case Frame::kViewLive: return kToggleLive;
        case Frame::kViewStation:
        case Frame::kViewCategory: return kToggleStation;
        case Frame::kViewDetail: return section == Frame::kSectionNone ? kToggleFree : kToggleStation;
        case Frame::kViewPromo:
        case Frame::kViewPromoDetail: return kTogglePromo;
        case Frame::kViewPersonal: return section == Frame::kSectionSettings ? kTogglePersonal : -1;
        case Frame::kViewFree: return kToggleFree;
        default: return -1;
    }
}

// Relies on the ring's order matching the Area enum. The return after the switch catches an index
// that is no Area and falls back to live TV.
int FrameRingMenu::viewOfIcon(std::size_t index) {
    switch (static_cast<Area>(index)) {
        case Area::Live: return Frame::kViewLive;
        case Area::Station: return Frame::kViewStation;
        case Area::Promo: return Frame::kViewPromo;
        case Area::Personal: return Frame::kViewPersonal;
        case Area::Free: return Frame::kViewFree;
    }
    return Frame::kViewLive;
}

// The movie detail has its own section number, tested apart from the first-to-last range, so that
// a film's page keeps the station menu's behaviour.
bool FrameRingMenu::isStationSection(int section) {
    return (section >= Frame::kSectionStationFirst && section <= Frame::kSectionStationLast) ||
           section == Frame::kSectionMovieDetail;
}

stage::ControlButton* FrameRingMenu::areaIcon(std::size_t index) const {
    return index < kIconCount ? m_pAreaIcons[index].get() : nullptr;
}

// The ring's visibility is itself the open state; no separate flag has to be kept in step. False
// when the ring was never built.
bool FrameRingMenu::isRingOpen() const {
    stage::Sprite* ring = m_pIconRing.get();
    return ring && ring->isVisible();
}

void FrameRingMenu::setMenuUnitPicture(const std::string& file) {
    stage::Sprite* icon = m_pMenuUnitIcon.get();
    if (!icon || file.empty()) return;
    if (stage::Texture2D* texture = stage::TextureCache::getInstance().addImage(file)) {
        icon->setTexture(texture);
        icon->setFileName(file);
    }
    // The button over the icon says what the icon shows.
    if (stage::ControlButton* button = m_pMenuUnitButton.get()) button->setFocusLabel(PictureLabels::ofPicture(file));
}

void FrameRingMenu::setToggleIndex(int index) {
    if (index < 0) return;
    if (stage::MenuItemToggle* toggle = m_pSectionToggle.get()) toggle->setSelectedIndex(static_cast<std::size_t>(index));
}

void FrameRingMenu::setStationTableTouch(bool on) {
    if (stage::TableView* table = m_pStationTable.get()) table->setTouchEnabled(on);
}

// -- Keeping in line ------------------------------------------------------------------------

void FrameRingMenu::alignWithView() {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return;
    setToggleIndex(toggleIndexFor(dm->m_iViewIndex, dm->m_iSectionIndex));
    updateMenuManager();
}

// Sets toggle, collapsed picture and sub menu for the stored view and section. For the station
// view, m_bStationMenuRequest decides between the expanded menu and the collapsed one. Live,
// promotion and free views change the toggle and leave the sub menus alone; other view numbers
// change nothing.
void FrameRingMenu::updateMenuManager() {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return;
    const int section = dm->m_iSectionIndex;
    switch (dm->m_iViewIndex) {
        case Frame::kViewStation:
            setToggleIndex(kToggleStation);
            setMenuUnitPicture(menuUnitPicture(section));
            if (dm->m_bStationMenuRequest)
                showMenuStation(true);
            else
                showSubMenu();
            break;
        case Frame::kViewDetail:
            // Three cases for a detail: a station section shows the collapsed menu with its
            // picture, no section means the video belongs to the free area and has no sub menu,
            // and another section shows the collapsed menu with the picture it already had.
            if (isStationSection(section)) {
                setMenuUnitPicture(menuUnitPicture(section));
                showSubMenu();
            } else if (section == Frame::kSectionNone) {
                setToggleIndex(kToggleFree);
            } else {
                showSubMenu();
            }
            break;
        case Frame::kViewCategory:
            setToggleIndex(kToggleStation);
            setMenuUnitPicture(kMovieDetailUnitPicture);
            showSubMenu();
            break;
        case Frame::kViewPromo: setToggleIndex(kTogglePromo); break;
        case Frame::kViewLive: setToggleIndex(kToggleLive); break;
        case Frame::kViewFree: setToggleIndex(kToggleFree); break;
        case Frame::kViewPersonal:
            if (section == Frame::kSectionSettings) setToggleIndex(kTogglePersonal);
            showMenuPersonal(true);
            break;
        default: break;
    }
}

// Opens or closes the ring with its mask. Closing does more than hide: it brings back the sub menu
// that the current view had, from the DataManager's state. Callers that want no sub menu must
// therefore hide them after this call, as hideAllSubMenu does.
void FrameRingMenu::setMaskShow(bool show) {
    // While the ring is open the keys stay in the menu corner, as touches do.
    if (stage::Sprite* base = m_pBase.get()) base->setFocusScope(show);
    setVisible(m_pIconRing.get(), show);
    setVisible(m_pWindowMask.get(), show);
    if (show) return;

    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return;
    const int view = dm->m_iViewIndex;
    const int section = dm->m_iSectionIndex;
    if (view == Frame::kViewStation || view == Frame::kViewCategory || view == Frame::kViewDetail) {
        // m_bSubMenuOpen tells the two forms apart: true for the expanded menu, false once a
        // section has been chosen and the menu has collapsed to its icon. An expanded menu without
        // a section stays hidden, with its table's touches off.
        if (dm->m_bSubMenuOpen) {
            const bool shown = section != Frame::kSectionNone;
            setVisible(m_pStationMenu.get(), shown);
            setStationTableTouch(shown);
        } else if (isStationSection(section)) {
            showSubMenu();
            setMenuUnitPicture(menuUnitPicture(section));
        } else {
            setVisible(m_pStationMenu.get(), true);
            setStationTableTouch(true);
        }
    } else if (view == Frame::kViewPersonal) {
        // The range test needs the records, favourites and settings sections to be numbered
        // without a foreign section between them.
        const bool personalSection = section >= Frame::kSectionRecords && section <= Frame::kSectionSettings;
        if (!dm->m_bSubMenuOpen && personalSection) {
            showSubMenu();
            setMenuUnitPicture(menuUnitPicture(section));
        } else {
            setVisible(m_pPersonalMenu.get(), true);
        }
    }
}

// Swaps the expanded station menu for the collapsed icon and turns off the table's touches with
// it. The personal menu is not touched, so a caller coming from there hides it itself.
void FrameRingMenu::showSubMenu() {
    setVisible(m_pMenuUnit.get(), true);
    setVisible(m_pStationMenu.get(), false);
    setStationTableTouch(false);
}

void FrameRingMenu::hideAllSubMenu() {
    // Must come first: closing the ring may show a sub menu again, and the lines below then hide
    // it.
    setMaskShow(false);
    setVisible(m_pPersonalMenu.get(), false);
    setVisible(m_pStationMenu.get(), false);
    setStationTableTouch(false);
    setVisible(m_pMenuUnit.get(), false);
}

// Clears the other menus before showing this one, so the collapsed icon and the expanded panel
// don't overlap. The marks are refreshed here because the section may have changed while the menu
// was hidden.
void FrameRingMenu::showMenuStation(bool show) {
    if (show) hideAllSubMenu();
    setVisible(m_pStationMenu.get(), show);
    setStationTableTouch(show);
    if (show) markCurrentSection();
}

// Gives the index of the cell to mark, or -1 when the view has no station section. A genre view
// counts as section 12 whatever the stored section is, which leads to cell 2.
int FrameRingMenu::currentStationCell() {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return -1;
    const int view = dm->m_iViewIndex;
    if (view != Frame::kViewStation && view != Frame::kViewDetail && view != Frame::kViewCategory) return -1;
    // A genre or a movie's detail belongs to the movie section.
    const int section = view == Frame::kViewCategory || dm->m_iSectionIndex == Frame::kSectionMovieDetail
                            ? kMovieSection
                            : dm->m_iSectionIndex;
    for (int cell = 0; cell < Frame::kStationCellCount; ++cell)
        if (sectionOfCell(cell) == section) return cell;
    return -1;
}

// Rewrites both pictures and the bar from the cell's own index, so the index must be right before
// the call. A cell without its button is left alone.
void FrameRingMenu::markCell(stage::TableViewCell* cell, bool current) {
    stage::ControlButton* button = cellButton(cell);
    if (!button) return;
    const int idx = cell->getIdx();
    // The current section shows its lit picture at rest.
    SceneBase::setButtonSpriteByFile(button, cellPicture(idx, current), stage::ControlState::Normal);
    SceneBase::setButtonSpriteByFile(button, cellPicture(idx, true), stage::ControlState::Highlighted);
    button->setTag(Frame::kStationCellButtonTag);
    if (stage::Node* mark = cell->getChildByTag(Frame::kStationCellMarkTag)) mark->setVisible(current);
}

void FrameRingMenu::markCurrentSection() {
    stage::TableView* table = m_pStationTable.get();
    if (!table) return;
    const int current = currentStationCell();
    // Goes through the cells now on show; one that scrolls in later is marked when
    // tableCellAtIndex hands it out.
    for (stage::TableViewCell* cell : table->getVisibleCells()) markCell(cell, cell->getIdx() == current);
}

void FrameRingMenu::showMenuPersonal(bool show) {
    if (show) hideAllSubMenu();
    setVisible(m_pPersonalMenu.get(), show);
}

// -- Taps -----------------------------------------------------------------------------------

void FrameRingMenu::mainButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return;
    // Dropped at the start of a tap, so that an earlier request can't expand the menu; the station
    // icon sets it again below.
    dm->m_bStationMenuRequest = false;
    if (sender && sender == m_pMainButton.get()) {
        // Read before hideAllSubMenu, which closes the ring and would make the answer false. A tap
        // on an open ring then ends with setMaskShow(false), which brings the view's sub menu
        // back; on a closed one the ring opens with the sub menus hidden.
        const bool open = isRingOpen();
        hideAllSubMenu();
        setMaskShow(!open);
        return;
    }
    for (std::size_t k = 0; k < kIconCount; ++k) {
        if (!sender || sender != areaIcon(k)) continue;
        const Area area = static_cast<Area>(k);
        const int view = viewOfIcon(k);
        if (area == Area::Station) dm->m_bStationMenuRequest = true;
        if (area == Area::Station || area == Area::Personal) dm->m_bSubMenuOpen = true;
        // A station tap starts at the first station section and a personal tap at the settings;
        // the remaining areas have no section, which also clears the one left by the previous
        // view.
        dm->m_iSectionIndex = area == Area::Station    ? Frame::kSectionStationFirst
                              : area == Area::Personal ? Frame::kSectionSettings
                                                       : Frame::kSectionNone;
        // In the same view the menus are just arranged anew. Otherwise the view number is stored
        // before the new scene is made, since the DataManager is what carries the choice from the
        // old frame to the new one.
        if (dm->m_iViewIndex == view) {
            updateMenuManager();
        } else {
            dm->m_iViewIndex = view;
            m_frame.ReplaceScene(VexoSceneMain::scene());
        }
        return;
    }
}

void FrameRingMenu::closeMenuUnit(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm) return;
    // The icon gives way to the expanded menu it stands for. m_bSubMenuOpen is set so that opening
    // and closing the ring afterwards returns to the expanded form.
    setVisible(m_pMenuUnit.get(), false);
    dm->m_bSubMenuOpen = true;
    if (dm->m_iViewIndex == Frame::kViewPersonal)
        showMenuPersonal(true);
    else
        showMenuStation(true);
}

void FrameRingMenu::personalButtonPressed(stage::Ref* sender, stage::ControlEvent) {
    DataManager* dm = DataManager::GetSingleton();
    if (!dm || !sender) return;
    int section = Frame::kSectionNone;
    // The sender is compared with the three stored buttons; a tap from something else returns
    // before the view or state is touched.
    if (sender == m_pRecordsButton.get())
        section = Frame::kSectionRecords;
    else if (sender == m_pFavouritesButton.get())
        section = Frame::kSectionFavourites;
    else if (sender == m_pSettingsButton.get())
        section = Frame::kSectionSettings;
    else
        return;

    setVisible(m_pPersonalMenu.get(), false);
    m_frame.clearView();
    dm->m_bSubMenuOpen = false;
    // View and section are stored before the content view is asked for, so that a view being set
    // up finds the new values.
    dm->m_iViewIndex = Frame::kViewPersonal;
    dm->m_iSectionIndex = section;
    setMenuUnitPicture(menuUnitPicture(section));
    if (section == Frame::kSectionSettings) {
        showSubMenu();
        m_frame.ensureContentView(Frame::ContentView::PersonalConfig);
    } else {
        // Records and favourites ask for the same content view; the stored section and the title
        // set here tell them apart. Edit mode is switched off, so neither list starts in the mode
        // the other was left in.
        m_frame.ensureContentView(Frame::ContentView::PersonalRecord);
        m_frame.setTopLayer();
        m_frame.setTopTitleCenter(Frame::viewTitle(Frame::kViewPersonal, section));
        m_frame.setEdit(false);
        showSubMenu();
    }
}

void FrameRingMenu::moreSectionsPressed(stage::Ref*, stage::ControlEvent) {
    stage::TableView* table = m_pStationTable.get();
    stage::Sprite* arrow = m_pMoreArrow.get();
    // The arrow's visibility doubles as the test for hidden sections, kept by scrollViewDidScroll,
    // and the table's touch flag as the test for an open menu.
    if (!table || !table->isTouchEnabled() || !arrow || !arrow->isVisible() || isRingOpen()) return;
    // A page on: the next whole sections, or as many as remain.
    stage::Point offset = table->getContentOffset();
    // The offset falls as the table moves on. With cells 80 wide a page is 320, so a tap at offset
    // 0 asks for -320, and restingOffset settles where the table may come to rest.
    offset.x -= table->getViewSize().width;
    table->setContentOffset(table->restingOffset(offset), true);
}

// -- Station table --------------------------------------------------------------------------

stage::Size FrameRingMenu::cellSize() const { return SceneBase::getSizeByFile(kCellPicture); }

stage::TableViewCell* FrameRingMenu::tableCellAtIndex(stage::TableView* table, int idx) {
    // A cell that has left the view is used again when there is one; button and bar are created
    // just for a new cell.
    stage::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = stage::TableViewCell::create();
        stage::ControlButton* button = SceneBase::getButtonByFile(cellPicture(idx, false), cellPicture(idx, true));
        button->setTag(Frame::kStationCellButtonTag);
        // The table takes the touches; the button only shows them.
        button->setTouchEnabled(false);
        const float height = SceneBase::getSizeByFile(kBasePicture).height;
        button->setPosition(button->getContentSize().width / 2, height / 2);
        cell->addChild(button);
        // A bar along the lower edge under the current section.
        const stage::Size size = button->getContentSize();
        stage::ColorLayer* mark = stage::ColorLayer::create(kCurrentMarkColour, size.width - 2 * kCurrentMarkInset,
                                                            kCurrentMarkHeight);
        // The bar is measured from the button's lower edge. With a base 160 high and a button 120
        // high, that edge is at 20, so the bar fills the height from 34 to 39, and 14 stay free at
        // either side.
        mark->setPosition(kCurrentMarkInset, height / 2 - size.height / 2 + kCurrentMarkInset);
        cell->addChild(mark, 1, Frame::kStationCellMarkTag);
    }
    // The table gives the cell its index after this returns.
    cell->setIdx(idx);
    // Needed for reused cells too: they still carry the pictures and the bar of the section they
    // showed before.
    markCell(cell, idx == currentStationCell());
    return cell;
}

void FrameRingMenu::tableCellTouched(stage::TableViewCell* cell) {
    DataManager* dm = DataManager::GetSingleton();
    // Taps are ignored while the ring is open, as the ring lies before the menu then.
    if (!dm || !cell || isRingOpen()) return;
    const int section = sectionOfCell(cell->getIdx());
    if (section == Frame::kSectionNone) return;
    VexoSceneMain::hidePlayerView();
    dm->m_bStationMenuRequest = false;
    dm->m_bSubMenuOpen = false;
    if (dm->m_iViewIndex == Frame::kViewCategory) m_frame.clearView();
    // Stored before the station view is told, because its data check reads the section from here.
    // The menu is collapsed either way.
    dm->m_iSectionIndex = section;
    setMenuUnitPicture(cellPicture(cell->getIdx(), false));
    showSubMenu();
    if (SceneBase* station = m_frame.getContentView(Frame::ContentView::Station)) {
        // The station view shows the new section through its own data check.
        station->onEnterTransitionDidFinish();
    } else {
        // No station view stands in the frame, as after a detail, so the view number is changed as
        // well and the view is then asked for.
        dm->m_iViewIndex = Frame::kViewStation;
        m_frame.ensureContentView(Frame::ContentView::Station);
    }
}

void FrameRingMenu::setCellHighlighted(stage::TableViewCell* cell, bool on) {
    if (stage::ControlButton* button = cellButton(cell)) button->setHighlighted(on);
}

void FrameRingMenu::scrollViewDidScroll(stage::ScrollView* view) {
    if (!view) return;
    if (stage::Sprite* arrow = m_pMoreArrow.get()) {
        // This is the place in the content where the view's right edge lies. With a view of 320
        // and a container of 640 it is 320 at offset 0, so the arrow shows; at offset -320 it is
        // 640, no longer below the container's width, and the arrow goes.
        const float hiddenRight = view->getViewSize().width - view->getContentOffset().x;
        arrow->setVisible(hiddenRight < view->getContainerSize().width);
    }
    // Sections hidden to the left: "<<" brings them back.
    const bool earlier = view->getContentOffset().x < -0.5f;
    setVisible(m_pBackArrow.get(), earlier);
    setVisible(m_pEarlierSectionsButton.get(), earlier);
}

// The counterpart of moreSectionsPressed: adds a page to the offset, so -320 becomes 0. From -160
// the sum is +160, beyond the start, which is left to restingOffset to settle.
void FrameRingMenu::earlierSectionsPressed(stage::Ref*, stage::ControlEvent) {
    stage::TableView* table = m_pStationTable.get();
    stage::Sprite* arrow = m_pBackArrow.get();
    if (!table || !table->isTouchEnabled() || !arrow || !arrow->isVisible() || isRingOpen()) return;
    stage::Point offset = table->getContentOffset();
    offset.x += table->getViewSize().width;
    table->setContentOffset(table->restingOffset(offset), true);
}
