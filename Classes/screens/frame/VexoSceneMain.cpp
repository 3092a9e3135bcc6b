#include "Classes/screens/frame/VexoSceneMain.h"

#include <json/writer.h>

#include <cmath>

#include "Classes/screens/personal/PersonalRecordView.h"
#include "Classes/screens/frame/PopUpBox.h"
#include "Classes/screens/frame/PushAction.h"
#include "Classes/screens/station/SceneFree.h"
#include "Classes/screens/station/SceneStation.h"
#include "Classes/screens/station/SceneStationClass.h"
#include "Classes/screens/station/SceneStationSub.h"
#include "Classes/screens/personal/ScenePersonalRecord.h"
#include "Classes/screens/promo/ScenePromo.h"
#include "Classes/screens/promo/ScenePromoSub.h"
#include "Classes/screens/live/VexoNewLiveScene.h"
#include "Classes/screens/personal/VexoScenePersonalConfig.h"
#include "Classes/data/DataManager.h"
#include "Classes/data/JsonUtil.h"
#include "Classes/data/SettingsKeys.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVVideo.h"
#include "Classes/platform/Player.h"
#include "Classes/toolkit/CCLayerLoading.h"
#include "Classes/toolkit/MaskLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"

static_assert(VexoSceneMain::kLoadingBoxTag == CCLayerLoading::kLoadingBoxTag, "one loading box tag");
static_assert(VexoSceneMain::kOverlayZOrder == CCLayerLoading::kLoadingBoxZOrder, "overlays share the top layer");

namespace {

// The bottom menu.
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
constexpr RingIcon kRingIcons[] = {
    {"icon_1-off.png", "icon_1-on.png", 82.f},   {"icon_2-off.png", "icon_2-on.png", 66.5f},
    {"icon_3-off.png", "icon_3-on.png", 48.5f},  {"icon_4-off.png", "icon_4-on.png", 29.5f},
    {"icon_5-off.png", "icon_5-on.png", 10.f},
};
constexpr float kPi = 3.14159f;
// Icons sit this many of their own widths inside the ring's edge.
constexpr float kRingInset = 0.75f;

// The station sections, in table order.
struct StationCell {
    const char* off;
    const char* on;
    int section;
};
constexpr StationCell kStationCells[] = {
    {"icon_11-off.png", "icon_11-on.png", 10}, {"icon_09-off.png", "icon_09-on.png", 11},
    {"icon_08-off.png", "icon_08-on.png", 12}, {"icon_07-off.png", "icon_07-on.png", 13},
    {"icon_05-off.png", "icon_05-on.png", 15}, {"icon_06-off.png", "icon_06-on.png", 14},
    {"icon_04-off.png", "icon_04-on.png", 16}, {"icon_10-off.png", "icon_10-on.png", 17},
};
constexpr const char* kMovieDetailUnitPicture = "icon_08-off.png";

// The personal sub-views: pictures and their sections.
constexpr const char* kRecordsOff = "icon_03-off.png";
constexpr const char* kRecordsOn = "icon_03-on.png";
constexpr const char* kFavouritesOff = "icon_02-off.png";
constexpr const char* kFavouritesOn = "icon_02-on.png";
constexpr const char* kSettingsOff = "icon_01-off.png";
constexpr const char* kSettingsOn = "icon_01-on.png";

// The top bar's right button in the personal records.
constexpr const char* kEditOff = "Edit btn_off.png";
constexpr const char* kEditOn = "Edit btn_on.png";
constexpr const char* kDeleteOff = "Delete btn_off.png";
constexpr const char* kDeleteOn = "Delete btn_on.png";

// Boxes, as fractions of the window.
constexpr float kConfirmBoxWidth = 0.85f;
constexpr float kConfirmBoxHeight = 0.3f;
constexpr float kInfoBoxWidth = 0.9f;
constexpr float kInfoBoxHeight = 0.95f;

// The promotion detail's information button.
constexpr const char* kMoreTitle = "( more>> )";
constexpr const char* kMoreFont = "Tahoma";
constexpr float kMoreFontSize = 30.f;
constexpr float kMoreRightInset = 4.f;
constexpr float kMoreTopInset = 416.f;
constexpr int kMorePriority = -128;

constexpr const char* kInstroLivePicture = "instroction_live.png";
constexpr const char* kInstroMenuPicture = "instroction_menu.png";

constexpr VexoSceneMain::Area kAreas[] = {VexoSceneMain::Area::Live, VexoSceneMain::Area::Station,
                                          VexoSceneMain::Area::Promo, VexoSceneMain::Area::Personal,
                                          VexoSceneMain::Area::Free};

void hidePlayerView() {
    if (Player* player = Player::GetSingletonPtr()) player->setPlayerViewVisible(false);
}

void removeWithChildren(stage::Node* node) {
    if (!node) return;
    node->removeAllChildren(true);
    node->removeFromParent(true);
}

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
    stage::Sprite* arrow = cap ? stage::Sprite::create(file) : nullptr;
    if (!arrow) return nullptr;
    const stage::Size& capSize = cap->getContentSize();
    arrow->setPosition(capSize.width - arrow->getContentSize().width, capSize.height / 2);
    cap->addChild(arrow);
    return arrow;
}

stage::Layer* hiddenLayer(stage::Node* parent) {
    stage::Layer* layer = stage::Layer::create();
    layer->setVisible(false);
    parent->addChild(layer);
    return layer;
}

std::string categoryCodeOf(const Json::Value& video) {
    std::string code;
    if (const Json::Value* categories = JsonUtil::array(video, "categories"))
        if (const Json::Value* first = JsonUtil::element(*categories, 0)) JsonUtil::parse(code, "categorycode", *first);
    return code;
}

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
    m_bFirstView = false;
    hidePlayerView();
    setBackground();
    setMainLayout();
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

// -- Menu layout ----------------------------------------------------------------------------

void VexoSceneMain::setMainLayout() {
    stage::Sprite* base = stage::Sprite::create(kBasePicture);
    if (!base) return;
    setNodeCenter(base);
    addChild(base, kMenuZOrder);
    m_pBase = base;

    stage::ControlButton* mainButton = getButtonByFile(kMainButtonOff, kMainButtonOn);
    connect(mainButton, &VexoSceneMain::mainButtonCallback, stage::ControlEvent::TouchDown);
    setNodeCenter(mainButton);
    base->addChild(mainButton, kMenuZOrder);
    mainButton->setTouchPriority(kMenuTouchPriority);
    m_pMainButton = mainButton;

    if (stage::Sprite* ring = stage::Sprite::create(kRingPicture)) {
        ring->setVisible(false);
        base->addChild(ring);
        setNodeCenter(ring);
        m_pIconRing = ring;
        const float radius = ring->getContentSize().width;
        for (std::size_t k = 0; k < kAreaCount; ++k) {
            const RingIcon& ringIcon = kRingIcons[k];
            stage::ControlButton* icon = getButtonByFile(ringIcon.off, ringIcon.on);
            const float t = ringIcon.degrees * kPi / 180.f;
            icon->setPosition(radius * std::cos(t), radius * std::sin(t));
            generalCirclePoint(icon, ringIcon.degrees);
            icon->setTouchPriority(kMenuTouchPriority);
            connect(icon, &VexoSceneMain::mainButtonCallback, stage::ControlEvent::TouchUpInside);
            ring->addChild(icon);
            m_pAreaIcons[k] = icon;
        }
    }

    // Shows the current area; the ring's icons do the choosing.
    if (stage::MenuItemToggle* toggle =
            getToggleByFile(kToggleFaces[0], kToggleFaces[1], kToggleFaces[2], kToggleFaces[3], kToggleFaces[4])) {
        toggle->setEnabled(false);
        toggle->setSelectedIndex(kToggleLive);
        stage::Menu* menu = stage::Menu::create({toggle});
        const stage::Size face = getSizeByFile(kToggleFaces[0]);
        menu->setPosition(face.width / 2, face.height / 2);
        mainButton->addChild(menu);
        m_pSectionToggle = toggle;
    }

    const stage::Size win = getWinSize();
    MaskLayer* windowMask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), win.width, win.height);
    windowMask->setVisible(false);
    addChild(windowMask);
    m_pWindowMask = windowMask;
    // Keeps touches on the menu corner away from the content views.
    const stage::Size baseSize = base->getContentSize();
    MaskLayer* menuMask = MaskLayer::create(stage::Color4B(0, 0, 0, 0), baseSize.width, baseSize.height);
    addChild(menuMask);
    m_pMenuMask = menuMask;

    buildStationMenu(base);
    buildPersonalMenu(base);
    buildMenuUnit(base);
}

void VexoSceneMain::generalCirclePoint(stage::Node* icon, float degrees) {
    const float t = degrees * kPi / 180.f;
    const float r = kRingInset * icon->getContentSize().width;
    const stage::Point& p = icon->getPosition();
    icon->setPosition(p.x - r * std::cos(t), p.y - r * std::sin(t));
}

void VexoSceneMain::buildStationMenu(stage::Node* base) {
    stage::Layer* menu = hiddenLayer(base);
    m_pStationMenu = menu;
    stage::Scale9Sprite* body = panelPiece(kPanelBody, menu);
    if (!body) return;
    const stage::Size cell = getSizeByFile(kCellPicture);
    const float tableX = getSizeByFile(kMainButtonOff).width;
    const stage::Size view(kStationCellsInView * cell.width, base->getContentSize().height);
    body->setPreferredSize(stage::Size(tableX + view.width, body->getContentSize().height));
    stage::Sprite* cap = panelCap(menu, body->getContentSize().width);
    m_pMoreArrow = capArrow(cap, kMoreArrow);
    if (cap) {
        // The whole end of the panel answers, not only the small arrow.
        stage::ControlButton* more = stage::ControlButton::create();
        more->setPreferredSize(cap->getContentSize());
        more->setPosition(cap->getContentSize().width / 2, cap->getContentSize().height / 2);
        more->setTouchPriority(kMenuTouchPriority);
        connect(more, &VexoSceneMain::moreSectionsPressed, stage::ControlEvent::TouchUpInside);
        cap->addChild(more);
        m_pMoreSectionsButton = more;
    }

    stage::TableView* table = stage::TableView::create(this, view);
    table->setDelegate(this);
    table->setDirection(stage::ScrollView::Direction::Horizontal);
    table->setAnchorPoint(stage::Point(0, 0));
    table->setPosition(tableX, 0);
    table->setTouchPriority(kMenuTouchPriority);
    table->setTouchEnabled(false);
    // A drag comes to rest on whole sections.
    table->setSnapInterval(cell.width);
    body->addChild(table, 1);
    m_pStationTable = table;
    table->reloadData();
}

void VexoSceneMain::buildPersonalMenu(stage::Node* base) {
    stage::Layer* menu = hiddenLayer(base);
    m_pPersonalMenu = menu;
    const stage::Size mainSize = getSizeByFile(kMainButtonOff);
    const stage::Size cell = getSizeByFile(kCellPicture);
    if (stage::Scale9Sprite* body = panelPiece(kPanelBody, menu)) {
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
    for (const Entry& entry : entries) {
        stage::ControlButton* button = getButtonByFile(entry.off, entry.on);
        button->setAnchorPoint(stage::Point(0, 0.5f));
        if (!first) x += button->getContentSize().width;
        first = false;
        button->setPosition(x, mainSize.height / 2);
        // Ahead of the mask that guards the menu corner.
        button->setTouchPriority(kMenuTouchPriority);
        connect(button, &VexoSceneMain::personalButtonPressed, stage::ControlEvent::TouchUpInside);
        menu->addChild(button);
        *entry.slot = button;
    }
}

void VexoSceneMain::buildMenuUnit(stage::Node* base) {
    stage::Layer* unit = hiddenLayer(base);
    m_pMenuUnit = unit;
    const stage::Size mainSize = getSizeByFile(kMainButtonOff);
    const stage::Size cell = getSizeByFile(kCellPicture);
    stage::Scale9Sprite* body = panelPiece(kPanelBody, unit);
    if (!body) return;
    body->setPreferredSize(stage::Size(mainSize.width + 0.5f * cell.width, body->getContentSize().height));
    const float bodyWidth = body->getContentSize().width;
    stage::Sprite* cap = panelCap(unit, bodyWidth);
    capArrow(cap, kUnitArrow);

    stage::Sprite* icon = stage::Sprite::create(kCellPicture);
    if (!icon) return;
    const float y = (cap ? cap->getContentSize().height : body->getContentSize().height) / 2;
    icon->setPosition(bodyWidth, y);
    unit->addChild(icon);
    m_pMenuUnitIcon = icon;

    // The whole icon opens the expanded menu.
    stage::ControlButton* button = stage::ControlButton::create();
    button->setPreferredSize(icon->getContentSize());
    button->setPosition(icon->getPosition());
    button->setTouchPriority(kMenuTouchPriority);
    connect(button, &VexoSceneMain::closeMenuUnit, stage::ControlEvent::TouchUpInside);
    unit->addChild(button);
    m_pMenuUnitButton = button;
}

// -- Lookups --------------------------------------------------------------------------------

int VexoSceneMain::sectionOfCell(int cell) {
    if (cell < 0 || cell >= kStationCellCount) return kSectionNone;
    return kStationCells[cell].section;
}

std::string VexoSceneMain::cellPicture(int cell, bool highlighted) {
    if (cell < 0 || cell >= kStationCellCount) return std::string();
    return highlighted ? kStationCells[cell].on : kStationCells[cell].off;
}

std::string VexoSceneMain::menuUnitPicture(int section) {
    for (const StationCell& cell : kStationCells)
        if (cell.section == section) return cell.off;
    switch (section) {
        case kSectionMovieDetail: return kMovieDetailUnitPicture;
        case kSectionRecords: return kRecordsOff;
        case kSectionFavourites: return kFavouritesOff;
        case kSectionSettings: return kSettingsOff;
        default: return std::string();
    }
}

int VexoSceneMain::toggleIndexFor(int view, int section) {
    switch (view) {
        case kViewStart:
        case kViewLive: return kToggleLive;
        case kViewStation:
        case kViewCategory: return kToggleStation;
        case kViewDetail: return section == kSectionNone ? kToggleFree : kToggleStation;
        case kViewPromo:
        case kViewPromoDetail: return kTogglePromo;
        case kViewPersonal: return section == kSectionSettings ? kTogglePersonal : -1;
        case kViewFree: return kToggleFree;
        default: return -1;
    }
}

int VexoSceneMain::viewOfArea(Area area) {
    switch (area) {
        case Area::Live: return kViewLive;
        case Area::Station: return kViewStation;
        case Area::Promo: return kViewPromo;
        case Area::Personal: return kViewPersonal;
        case Area::Free: return kViewFree;
    }
    return kViewLive;
}

bool VexoSceneMain::isStationSection(int section) {
    return (section >= kSectionStationFirst && section <= kSectionStationLast) || section == kSectionMovieDetail;
}

// -- Parts ----------------------------------------------------------------------------------

SceneBase* VexoSceneMain::getContentView(ContentView kind) const {
    SceneBase* view = m_pViews[static_cast<std::size_t>(kind)].get();
    return view && view->getParent() == this ? view : nullptr;
}

stage::ControlButton* VexoSceneMain::getAreaIcon(Area area) const {
    return m_pAreaIcons[static_cast<std::size_t>(area)].get();
}

PopUpBox* VexoSceneMain::getDeleteBox() const {
    PopUpBox* box = m_pDeleteBox.get();
    return box && box->getParent() == this ? box : nullptr;
}

PopUpBox* VexoSceneMain::getLeaveBox() const {
    PopUpBox* box = m_pLeaveBox.get();
    return box && box->getParent() == this ? box : nullptr;
}

PersonalRecordView* VexoSceneMain::recordView() const {
    return dynamic_cast<PersonalRecordView*>(getContentView(ContentView::PersonalRecord));
}

void VexoSceneMain::setMenuUnitPicture(const std::string& file) {
    stage::Sprite* icon = m_pMenuUnitIcon.get();
    if (!icon || file.empty()) return;
    if (stage::Texture2D* texture = stage::TextureCache::getInstance().addImage(file)) {
        icon->setTexture(texture);
        icon->setFileName(file);
    }
}

void VexoSceneMain::setToggleIndex(int index) {
    if (index < 0) return;
    if (stage::MenuItemToggle* toggle = m_pSectionToggle.get()) toggle->setSelectedIndex(static_cast<std::size_t>(index));
}

void VexoSceneMain::setStationTableTouch(bool on) {
    if (stage::TableView* table = m_pStationTable.get()) table->setTouchEnabled(on);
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
        removeWithChildren(view);
    }
    slot.reset();
}

void VexoSceneMain::clearView() {
    hidePlayerView();
    setStationTableTouch(false);
    hideAllSubMenu();
    stopAllActions();
    unscheduleAllCallbacks();
    if (recordView()) removeTopLayer();
    for (std::size_t k = 0; k < kContentViewCount; ++k) dropContentView(static_cast<ContentView>(k));
}

// -- First view -----------------------------------------------------------------------------

void VexoSceneMain::setFirstView() {
    if (!m_bFirstView) {
        LoadPushMessage();
        return;
    }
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
            addMoreButton();
            break;
        case kViewPersonal: ensureContentView(ContentView::PersonalConfig); break;
        case kViewFree: ensureContentView(ContentView::Free); break;
        default: break;
    }
    setToggleIndex(toggleIndexFor(dm->m_iViewIndex, dm->m_iSectionIndex));
    updateMenuManager();
}

void VexoSceneMain::LoadPushMessage() {
    stage::UserDefault& store = stage::UserDefault::getInstance();
    const std::string text = store.getStringForKey(SettingsKeys::kPushAct, "");
    DataManager* dm = data();
    if (text.empty() || !dm) {
        m_bFirstView = true;
        setFirstView();
        return;
    }
    // A push is acted on once, even if what it opens fails.
    store.setStringForKey(SettingsKeys::kPType, "");
    store.setStringForKey(SettingsKeys::kPushAct, "");
    store.flush();

    const PushAction action = PushAction::parse(text);
    if (action.opensView()) {
        switch (action.kind) {
            case PushAction::Kind::Theme:
                dm->m_iViewIndex = kViewPromoDetail;
                dm->m_strPushShelfCode = action.payload;
                break;
            case PushAction::Kind::Vod:
                dm->m_iViewIndex = kViewDetail;
                dm->m_strPushVideoCode = action.payload;
                // The first view waits for the video's category. The frame is not in its
                // scene yet, so the answer is guarded by the frame's own life only.
                ZADUDAV::Video::doGetVideo(false, getParent(), {this, &VexoSceneMain::onGetVideoDone},
                                           dm->m_strAccessToken, dm->getApiDeviceCode(), action.payload);
                return;
            case PushAction::Kind::PlayChannel:
                dm->m_iViewIndex = kViewLive;
                dm->m_bPushPlay = true;
                dm->m_strPushChannelCode = action.payload;
                break;
            default: break;
        }
    }
    // Pushes that name nothing to open ("play, ", "p2, ", an empty payload) still get the
    // first view of the current view number, as a text without prefix does.
    m_bFirstView = true;
    setFirstView();
}

void VexoSceneMain::onGetVideoDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    DataManager* dm = data();
    if (state == API_STATE_SUCCESS && dm) {
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        QVLog("push video: %s", Json::writeString(writer, json).c_str());
        const Json::Value* results = JsonUtil::array(json, "results");
        const Json::Value* video = results ? JsonUtil::element(*results, 0) : nullptr;
        if (video) {
            const std::string category = categoryCodeOf(*video);
            dm->m_strCategoryCode = category;
            static const struct {
                const char* code;
                int section;
            } kSections[] = {{"movie", kSectionMovieDetail}, {"drama", 11}, {"entertainment", 13}, {"concert", 14},
                             {"anime", 15},                  {"life", 16},  {"family", 17}};
            for (const auto& entry : kSections) {
                if (category != entry.code) continue;
                dm->m_iSectionIndex = entry.section;
                if (entry.section == kSectionMovieDetail) {
                    std::string typeCode;
                    if (const Json::Value* types = JsonUtil::array(*video, "types"))
                        if (const Json::Value* first = JsonUtil::element(*types, 0))
                            JsonUtil::parse(typeCode, "typecode", *first);
                    dm->m_strTypeCode = typeCode;
                }
                break;
            }
            if (const Json::Value* episodes = JsonUtil::array(*video, "episodes")) {
                if (const Json::Value* episode = JsonUtil::element(*episodes, 0)) {
                    const Json::Value* descriptions = JsonUtil::array(*episode, "despList");
                    if (descriptions && !descriptions->empty())
                        JsonUtil::parse(dm->m_strEpisodeCode, "episodecode", *episode);
                }
            }
        }
    }
    m_bFirstView = true;
    setFirstView();
}

void VexoSceneMain::addMoreButton() {
    if (m_pMoreButton) return;
    stage::ControlButton* more = stage::ControlButton::create(kMoreTitle, kMoreFont, kMoreFontSize);
    more->setTitleColorForState(getCCC3ByType(1), stage::ControlState::Normal);
    more->setTitleColorForState(getCCC3ByType(1), stage::ControlState::Highlighted);
    more->setAnchorPoint(stage::Point(1, 0));
    const stage::Size win = getWinSize();
    more->setPosition(win.width - kMoreRightInset, win.height - kMoreTopInset);
    more->setTouchPriority(kMorePriority);
    connect(more, &VexoSceneMain::infoMoreTouchCallBack, stage::ControlEvent::TouchDown);
    addChild(more);
    m_pMoreButton = more;
}

void VexoSceneMain::infoMoreTouchCallBack(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm || dm->m_iViewIndex != kViewPromoDetail) return;
    const stage::Size win = getWinSize();
    PopUpBox* box = PopUpBox::create(stage::Size(kInfoBoxWidth * win.width, kInfoBoxHeight * win.height));
    if (!box) return;
    const int index = dm->m_iShelfIndex;
    if (index >= 0 && static_cast<std::size_t>(index) < dm->m_vecShelf.size()) {
        const ShelfItem& shelf = dm->m_vecShelf[static_cast<std::size_t>(index)];
        box->setMessage(shelf.shelfname, shelf.intro);
    } else {
        box->setMessage("", "");
    }
    addChild(box, kBoxZOrder);
}

// -- Menu -----------------------------------------------------------------------------------

void VexoSceneMain::mainButtonCallback(stage::Ref* sender, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm) return;
    dm->m_bStationMenuRequest = false;
    if (sender && sender == m_pMainButton.get()) {
        stage::Sprite* ring = m_pIconRing.get();
        const bool open = ring && ring->isVisible();
        hideAllSubMenu();
        setMaskShow(!open);
        return;
    }
    for (Area area : kAreas) {
        if (!sender || sender != getAreaIcon(area)) continue;
        const int view = viewOfArea(area);
        if (area == Area::Station) dm->m_bStationMenuRequest = true;
        if (area == Area::Station || area == Area::Personal) dm->m_bSubMenuOpen = true;
        dm->m_iSectionIndex = area == Area::Station    ? kSectionStationFirst
                              : area == Area::Personal ? kSectionSettings
                                                       : kSectionNone;
        if (dm->m_iViewIndex == view) {
            updateMenuManager();
        } else {
            dm->m_iViewIndex = view;
            ReplaceScene(VexoSceneMain::scene());
        }
        return;
    }
}

void VexoSceneMain::setMaskShow(bool show) {
    stage::Sprite* ring = m_pIconRing.get();
    MaskLayer* mask = m_pWindowMask.get();
    if (ring) ring->setVisible(show);
    if (mask) mask->setVisible(show);
    if (show) return;

    DataManager* dm = data();
    if (!dm) return;
    const int view = dm->m_iViewIndex;
    const int section = dm->m_iSectionIndex;
    stage::Node* station = m_pStationMenu.get();
    stage::Node* personal = m_pPersonalMenu.get();
    if (view == kViewStation || view == kViewCategory || view == kViewDetail) {
        if (dm->m_bSubMenuOpen) {
            const bool shown = section != kSectionNone;
            if (station) station->setVisible(shown);
            setStationTableTouch(shown);
        } else if (isStationSection(section)) {
            showSubMenu();
            setMenuUnitPicture(menuUnitPicture(section));
        } else {
            if (station) station->setVisible(true);
            setStationTableTouch(true);
        }
    } else if (view == kViewPersonal) {
        const bool personalSection = section >= kSectionRecords && section <= kSectionSettings;
        if (!dm->m_bSubMenuOpen && personalSection) {
            showSubMenu();
            setMenuUnitPicture(menuUnitPicture(section));
        } else if (personal) {
            personal->setVisible(true);
        }
    }
}

void VexoSceneMain::showSubMenu() {
    if (stage::Node* unit = m_pMenuUnit.get()) unit->setVisible(true);
    if (stage::Node* station = m_pStationMenu.get()) station->setVisible(false);
    setStationTableTouch(false);
}

void VexoSceneMain::hideAllSubMenu() {
    setMaskShow(false);
    if (stage::Node* personal = m_pPersonalMenu.get()) personal->setVisible(false);
    if (stage::Node* station = m_pStationMenu.get()) station->setVisible(false);
    setStationTableTouch(false);
    if (stage::Node* unit = m_pMenuUnit.get()) unit->setVisible(false);
}

void VexoSceneMain::showMenuStation(bool show) {
    if (show) hideAllSubMenu();
    if (stage::Node* station = m_pStationMenu.get()) station->setVisible(show);
    setStationTableTouch(show);
}

void VexoSceneMain::showMenuPersonal(bool show) {
    if (show) hideAllSubMenu();
    if (stage::Node* personal = m_pPersonalMenu.get()) personal->setVisible(show);
}

void VexoSceneMain::closeMenuUnit(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm) return;
    if (stage::Node* unit = m_pMenuUnit.get()) unit->setVisible(false);
    dm->m_bSubMenuOpen = true;
    if (dm->m_iViewIndex == kViewPersonal)
        showMenuPersonal(true);
    else
        showMenuStation(true);
}

void VexoSceneMain::updateMenuManager() {
    DataManager* dm = data();
    if (!dm) return;
    const int section = dm->m_iSectionIndex;
    switch (dm->m_iViewIndex) {
        case kViewStation:
            setToggleIndex(kToggleStation);
            setMenuUnitPicture(menuUnitPicture(section));
            if (dm->m_bStationMenuRequest)
                showMenuStation(true);
            else
                showSubMenu();
            break;
        case kViewDetail:
            if (isStationSection(section)) {
                setMenuUnitPicture(menuUnitPicture(section));
                showSubMenu();
            } else if (section == kSectionNone) {
                setToggleIndex(kToggleFree);
            } else {
                showSubMenu();
            }
            break;
        case kViewCategory:
            setToggleIndex(kToggleStation);
            setMenuUnitPicture(kMovieDetailUnitPicture);
            showSubMenu();
            break;
        case kViewPromo: setToggleIndex(kTogglePromo); break;
        case kViewLive: setToggleIndex(kToggleLive); break;
        case kViewFree: setToggleIndex(kToggleFree); break;
        case kViewPersonal:
            if (section == kSectionSettings) setToggleIndex(kTogglePersonal);
            showMenuPersonal(true);
            break;
        default: break;
    }
}

void VexoSceneMain::personalButtonPressed(stage::Ref* sender, stage::ControlEvent) {
    DataManager* dm = data();
    if (!dm || !sender) return;
    int section = kSectionNone;
    if (sender == m_pRecordsButton.get())
        section = kSectionRecords;
    else if (sender == m_pFavouritesButton.get())
        section = kSectionFavourites;
    else if (sender == m_pSettingsButton.get())
        section = kSectionSettings;
    else
        return;

    if (stage::Node* personal = m_pPersonalMenu.get()) personal->setVisible(false);
    clearView();
    dm->m_bSubMenuOpen = false;
    dm->m_iViewIndex = kViewPersonal;
    dm->m_iSectionIndex = section;
    setMenuUnitPicture(menuUnitPicture(section));
    if (section == kSectionSettings) {
        showSubMenu();
        ensureContentView(ContentView::PersonalConfig);
    } else {
        ensureContentView(ContentView::PersonalRecord);
        setTopLayer();
        setEdit(false);
        showSubMenu();
    }
}

// -- Station table --------------------------------------------------------------------------

stage::Size VexoSceneMain::cellSizeForTable(stage::TableView*) { return getSizeByFile(kCellPicture); }

int VexoSceneMain::numberOfCellsInTableView(stage::TableView*) { return kStationCellCount; }

stage::TableViewCell* VexoSceneMain::tableCellAtIndex(stage::TableView* table, int idx) {
    const std::string off = cellPicture(idx, false);
    const std::string on = cellPicture(idx, true);
    stage::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        auto* button = dynamic_cast<stage::ControlButton*>(cell->getChildByTag(kStationCellButtonTag));
        setButtonSpriteByFile(button, off, stage::ControlState::Normal);
        setButtonSpriteByFile(button, on, stage::ControlState::Highlighted);
        return cell;
    }
    cell = stage::TableViewCell::create();
    stage::ControlButton* button = getButtonByFile(off, on);
    button->setTag(kStationCellButtonTag);
    // The table takes the touches; the button only shows them.
    button->setTouchEnabled(false);
    button->setPosition(button->getContentSize().width / 2, getSizeByFile(kBasePicture).height / 2);
    cell->addChild(button);
    return cell;
}

void VexoSceneMain::tableCellTouched(stage::TableView*, stage::TableViewCell* cell) {
    DataManager* dm = data();
    stage::Sprite* ring = m_pIconRing.get();
    if (!dm || !cell || (ring && ring->isVisible())) return;
    const int section = sectionOfCell(cell->getIdx());
    if (section == kSectionNone) return;
    hidePlayerView();
    dm->m_bStationMenuRequest = false;
    dm->m_bSubMenuOpen = false;
    if (dm->m_iViewIndex == kViewCategory) clearView();
    dm->m_iSectionIndex = section;
    setMenuUnitPicture(cellPicture(cell->getIdx(), false));
    showSubMenu();
    if (SceneBase* station = getContentView(ContentView::Station)) {
        // The station view shows the new section through its own data check.
        station->onEnterTransitionDidFinish();
    } else {
        dm->m_iViewIndex = kViewStation;
        ensureContentView(ContentView::Station);
    }
}

void VexoSceneMain::tableCellHighlight(stage::TableView*, stage::TableViewCell* cell) {
    if (auto* button = cell ? dynamic_cast<stage::ControlButton*>(cell->getChildByTag(kStationCellButtonTag)) : nullptr)
        button->setHighlighted(true);
}

void VexoSceneMain::tableCellUnhighlight(stage::TableView*, stage::TableViewCell* cell) {
    if (auto* button = cell ? dynamic_cast<stage::ControlButton*>(cell->getChildByTag(kStationCellButtonTag)) : nullptr)
        button->setHighlighted(false);
}

void VexoSceneMain::scrollViewDidScroll(stage::ScrollView* view) {
    stage::Sprite* arrow = m_pMoreArrow.get();
    if (!arrow || !view) return;
    const float hiddenRight = view->getViewSize().width - view->getContentOffset().x;
    arrow->setVisible(hiddenRight < view->getContainerSize().width);
}

void VexoSceneMain::moreSectionsPressed(stage::Ref*, stage::ControlEvent) {
    stage::TableView* table = m_pStationTable.get();
    stage::Sprite* arrow = m_pMoreArrow.get();
    stage::Sprite* ring = m_pIconRing.get();
    if (!table || !table->isTouchEnabled() || !arrow || !arrow->isVisible() || (ring && ring->isVisible())) return;
    // A page on: the next whole sections, or as many as remain.
    stage::Point offset = table->getContentOffset();
    offset.x -= table->getViewSize().width;
    table->setContentOffset(table->restingOffset(offset), true);
}

void VexoSceneMain::scrollViewDidZoom(stage::ScrollView*) {}

// -- Over the views -------------------------------------------------------------------------

void VexoSceneMain::OpenLoadingBox(bool show) { CCLayerLoading::showLoadingBox(this, show); }

void VexoSceneMain::OpenInstroLive(bool show) { openPictureOverlay(kInstroLivePicture, kInstroLiveTag, show); }

void VexoSceneMain::OpenInstroMenu(bool show) { openPictureOverlay(kInstroMenuPicture, kInstroMenuTag, show); }

void VexoSceneMain::openPictureOverlay(const std::string& file, int tag, bool show) {
    stage::Node* shown = getChildByTag(tag);
    if (show) {
        if (shown) return;
        stage::Sprite* picture = stage::Sprite::create(file);
        if (!picture) return;
        picture->setAnchorPoint(stage::Point(0, 0));
        picture->setPosition(0, 0);
        picture->setVisible(true);
        addChild(picture, kOverlayZOrder, tag);
    } else if (shown) {
        shown->setVisible(false);
        removeWithChildren(shown);
    }
}

// -- Personal edit mode ---------------------------------------------------------------------

void VexoSceneMain::setEdit(bool on) {
    if (PersonalRecordView* records = recordView()) records->setEditMode(on);
    if (on)
        setTopLayerButtonRight(kDeleteOff, kDeleteOn);
    else
        setTopLayerButtonRight(kEditOff, kEditOn);
}

void VexoSceneMain::topLayerRightButtonCallback(stage::Ref*, stage::ControlEvent) {
    DataManager* dm = data();
    PersonalRecordView* records = recordView();
    if (!dm || dm->m_iViewIndex != kViewPersonal || !records) return;
    if (records->isEditMode()) {
        if (records->hasSelection()) {
            if (getDeleteBox()) return;
            const stage::Size win = getWinSize();
            PopUpBox* box =
                PopUpBox::createDeleteBox(stage::Size(kConfirmBoxWidth * win.width, kConfirmBoxHeight * win.height));
            if (!box) return;
            box->setOkButtonCallback(this, &VexoSceneMain::okButtonCallback, stage::ControlEvent::TouchDown);
            box->setCancelButtonCallback(this, &VexoSceneMain::cancelButtonCallback, stage::ControlEvent::TouchDown);
            addChild(box, kBoxZOrder);
            m_pDeleteBox = box;
            return;
        }
        setEdit(false);
    } else {
        setEdit(true);
    }
    records->refreshTableView();
}

void VexoSceneMain::closeDeleteBox() {
    if (PopUpBox* box = getDeleteBox()) box->closeButtonCallback(nullptr, stage::ControlEvent::None);
    m_pDeleteBox.reset();
}

void VexoSceneMain::okButtonCallback(stage::Ref*, stage::ControlEvent) {
    closeDeleteBox();
    DataManager* dm = data();
    if (PersonalRecordView* records = recordView()) {
        if (dm && dm->m_iSectionIndex == kSectionFavourites)
            records->doDeleteFavor();
        else
            records->doDeleteRecord();
    }
    setEdit(false);
}

void VexoSceneMain::cancelButtonCallback(stage::Ref*, stage::ControlEvent) {
    closeDeleteBox();
    setEdit(false);
    if (PersonalRecordView* records = recordView()) records->refreshTableView();
}

// -- Keys and life --------------------------------------------------------------------------

void VexoSceneMain::keyBackClicked() {
    if (PopUpBox* box = getLeaveBox()) {
        if (!box->isVisible()) box->setVisible(true);
        return;
    }
    const stage::Size win = getWinSize();
    PopUpBox* box = PopUpBox::createLeaveBox(stage::Size(kConfirmBoxWidth * win.width, kConfirmBoxHeight * win.height));
    if (!box) return;
    addChild(box, kBoxZOrder);
    m_pLeaveBox = box;
}

void VexoSceneMain::keyMenuClicked() {}

void VexoSceneMain::onEnterTransitionDidFinish() { FBaseScene::onEnterTransitionDidFinish(); }

void VexoSceneMain::onExit() {
    clearView();
    SceneBase::onExit();
}
