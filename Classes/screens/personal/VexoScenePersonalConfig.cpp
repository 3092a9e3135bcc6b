#include "Classes/screens/personal/VexoScenePersonalConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Classes/data/CredentialStore.h"
#include "Classes/data/DataManager.h"
#include "Classes/data/JsonUtil.h"
#include "Classes/net/QVLog.h"
#include "Classes/net/ZADUDAVAuth.h"
#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/AlertResult.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/FansPage.h"
#include "Classes/platform/PushNotification.h"
#include "Classes/screens/shared/TilePress.h"
#include "Classes/MainFrame.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/NodeCreate.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr const char* kServiceCode = "vexo";
constexpr const char* kFont = "Tahoma";
constexpr const char* kMirrorFont = "Arial";
constexpr const char* kSuccess = "0000000";
constexpr const char* kGuestAccountType = "00";

constexpr const char* kFrameSingle = "setting_frame_single.png";
constexpr const char* kFrameTop = "setting_frame_top.png";
constexpr const char* kFrameBottom = "setting_frame_bottom.png";
constexpr const char* kArrow = "setting_arrow.png";
constexpr const char* kArrowRight = "setting_arrow_r.png";
constexpr const char* kArrowUp = "setting_arrow_t.png";
constexpr const char* kSwitchOn = "setting_btn_on.png";
constexpr const char* kSwitchOff = "setting_btn_off.png";
constexpr const char* kPanelTop = "setting_combineframe_top.png";
constexpr const char* kPanelMiddle = "setting_combineframe_middle.png";
constexpr const char* kPanelBottom = "setting_combineframe_bottom.png";
constexpr const char* kAccountFrame = "setting_frame_account&password.png";
constexpr const char* kFieldFrame = "setting_frame_null.png";
constexpr const char* kDivider = "setting_divideline.png";

constexpr int kOverlayZOrder = 1000;
// Room above each group's header, and between the header and its rows.
constexpr float kGroupTopGap = 28.f;
constexpr float kHeaderGap = 8.f;
constexpr float kHeaderInset = 12.f;
// Inner geometry of the panels, from the body's top edge down.
constexpr float kBodyPadding = 20.f;
constexpr float kStatusHeight = 72.f;
constexpr float kGap = 10.f;
constexpr float kMemberLineHeight = 56.f;
constexpr float kNoticeWidthInset = 60.f;

constexpr const char* kBottomBarPicture = "Below Base.png";
// The smallest size a member line shrinks to, so that it fits the panel.
constexpr float kMemberLineMinFontSize = 20.f;
const stage::Color3B kMemberColor(255, 255, 255);

struct CodeText {
    const char* code;
    const char* text;
};

std::string lookup(const CodeText* table, std::size_t count, const std::string& code) {
    for (std::size_t i = 0; i < count; ++i)
        if (code == table[i].code) return table[i].text;
    return "";
}

// The answer's "response"."status"."resultcode", "" when it has none.
std::string resultCodeOf(const Json::Value& json) {
    std::string code;
    const Json::Value* response = JsonUtil::member(json, "response");
    const Json::Value* status = response ? JsonUtil::member(*response, "status") : nullptr;
    if (status) JsonUtil::parse(code, "resultcode", *status);
    return code;
}

stage::Size sizeOf(const std::string& file) { return SceneBase::getSizeByFile(file); }

}  // namespace

const stage::Color3B VexoScenePersonalConfig::kErrorColor(255, 120, 105);
const stage::Color3B VexoScenePersonalConfig::kSuccessColor(120, 220, 150);
const char* const VexoScenePersonalConfig::kTransferFailedMessage = "網路連線失敗，請稍後再試";
const char* const VexoScenePersonalConfig::kNotRememberedMessage = "已登入，但裝置空間不足，無法記住登入";

const char* const VexoScenePersonalConfig::kServiceNotice =
    "1. 本服務提供直播頻道與隨選影片，部分內容須登入會員並完成訂閱後方可觀看。\n"
    "2. 會員帳號僅限本人使用，請妥善保管帳號密碼，勿提供他人使用。\n"
    "3. 影片與節目之著作權屬原權利人所有，未經授權不得錄製、轉載或公開播放。\n"
    "4. 節目表與上架影片依版權檔期調整，實際內容以播放時之畫面為準。";

const char* const VexoScenePersonalConfig::kCustomerNotice =
    "客服時間：週一至週五 09:00 - 18:00\n（國定假日除外）\n客服專線：0800-000-123";

std::string VexoScenePersonalConfig::loginMessage(const std::string& code) {
    static const CodeText kTable[] = {
        {"0071001", "查無此帳號"},
        {"0071002", "帳號或密碼錯誤"},
        {"0071003", "該帳號尚未於註冊信箱進行開通"},
        {"0071004", "該帳號為黑名單帳號"},
        {"0070001", "FB帳號與QV既有帳號綁定"},
        {"0001006", "登入時發生未知錯誤"},
        {"0001004", "請輸入密碼"},
        {"03", "限制時間內登入錯誤次數過多"},
    };
    return lookup(kTable, sizeof kTable / sizeof kTable[0], code);
}

std::string VexoScenePersonalConfig::registerMessage(const std::string& code) {
    static const CodeText kTable[] = {
        {"0000000", "註冊成功!\n請至您註冊的信箱收取認證信並開通帳號!"},
        {"0001005", "密碼格式錯誤"},
        {"0051001", "註冊帳號不符合E-mail格式(例如缺少@)"},
        {"0051002", "手機號(IMEI)在資料庫中已有對應到帳密資料"},
        {"0051003", "該帳號在資料庫中已存在"},
    };
    return lookup(kTable, sizeof kTable / sizeof kTable[0], code);
}

std::string VexoScenePersonalConfig::forgotMessage(const std::string& code) {
    static const CodeText kTable[] = {
        {"0000000", "請至註冊信箱取得密碼"},
        {"0061001", "查無此帳號"},
        {"03", "限制時間內查詢次數錯誤"},
    };
    return lookup(kTable, sizeof kTable / sizeof kTable[0], code);
}

std::string VexoScenePersonalConfig::identityText(const std::string& privilege) {
    static const CodeText kTable[] = {
        {"10", "身分 付費會員"},       {"09", "身分 付費會員(單次)"}, {"05", "身分 付費會員(已退租)"},
        {"02", "身分 服務試用會員"}, {"00", "身分 未申裝"},
    };
    const std::string text = lookup(kTable, sizeof kTable / sizeof kTable[0], privilege);
    return text.empty() ? "身分" : text;
}

// -- Creation -------------------------------------------------------------------------------

VexoScenePersonalConfig* VexoScenePersonalConfig::create() {
    auto* view = new VexoScenePersonalConfig();
    return stage::autoreleasedOrNull(view, view->init());
}

bool VexoScenePersonalConfig::init() {
    if (!SceneBase::init()) return false;
    setTouchEnabled(true);
    setKeypadEnabled(true);
    m_fTouchOffsetY = 0.f;
    m_bMoved = false;
    return true;
}

void VexoScenePersonalConfig::onEnterTransitionDidFinish() {
    // No data check: the page needs nothing the opening scene has not loaded.
    FBaseScene::onEnterTransitionDidFinish();
    if (m_bBuilt) return;
    m_bBuilt = true;
    buildPage();
}

void VexoScenePersonalConfig::buildPage() {
    setBackground();
    addChild(stage::Layer::create(), kOverlayZOrder);
    const stage::Size win = getWinSize();

    stage::ControlButton* button = nullptr;
    m_rows[kPanelLogin] = makeRow(kFrameSingle, kSignInTitle, kArrow, nullptr, &button, &m_pLoginRowTitle);
    m_rowButtons[kPanelLogin] = button;
    m_rows[kPanelService] = makeRow(kFrameTop, "服務說明", kArrow, nullptr, &button);
    m_rowButtons[kPanelService] = button;
    m_rows[kPanelCustomer] = makeRow(kFrameBottom, "客服中心", kArrow, nullptr, &button);
    m_rowButtons[kPanelCustomer] = button;

    stage::ControlButton* notify = makeButton(kSwitchOn, kSwitchOn);
    m_pNotifySwitch = notify;
    notify->setFocusLabel("通知");
    m_pNotifyRow = makeRow(kFrameSingle, "通知", "", notify, &button);
    // The switch acts; the row under it does not.
    if (button) button->setEnabled(false);
    m_pFansRow = makeRow(kFrameSingle, "前往Vexo!粉絲團", kArrowRight, nullptr, &button);
    m_pFansButton = button;

    makePanel(kPanelLogin, kSignInTitle, &m_pLoginPanelTitle);
    buildLoginPanel();
    buildNoticePanel(kPanelService, "服務說明", kServiceNotice);
    buildNoticePanel(kPanelCustomer, "客服中心", kCustomerNotice);

    static const char* const kHeaders[kGroupCount] = {"會員中心", "服務說明", "通知設定", "Vexo!粉絲團"};
    stage::Node* container = stage::Layer::create();
    container->setContentSize(win);
    m_pContainer = container;
    for (int g = 0; g < kGroupCount; ++g) {
        stage::Node* group = stage::Node::create();
        stage::Label* header = stage::Label::create(kHeaders[g], kFont, kHeaderFontSize);
        header->setColor(getCCC3ByType(1));
        header->setAnchorPoint(stage::Point(0, 0));
        group->addChild(header);
        container->addChild(group);
        m_groups[g] = group;
        m_headers[g] = header;
    }
    m_groups[kGroupMember]->addChild(m_rows[kPanelLogin].get());
    m_groups[kGroupMember]->addChild(m_panels[kPanelLogin].root.get());
    m_groups[kGroupService]->addChild(m_rows[kPanelService].get());
    m_groups[kGroupService]->addChild(m_panels[kPanelService].root.get());
    m_groups[kGroupService]->addChild(m_rows[kPanelCustomer].get());
    m_groups[kGroupService]->addChild(m_panels[kPanelCustomer].root.get());
    m_groups[kGroupNotify]->addChild(m_pNotifyRow.get());
    m_groups[kGroupFans]->addChild(m_pFansRow.get());

    // Built before it enters the scene, so that it sees each touch ahead of the buttons
    // on it and can scroll from under them.
    // The list ends at the main frame's bottom bar, never under it.
    const float bottomBar = getSizeByFile(kBottomBarPicture).height;
    stage::ScrollView* scroll =
        stage::ScrollView::create(stage::Size(win.width, std::max(0.f, win.height - bottomBar)), container);
    scroll->setPosition(0, bottomBar);
    scroll->setDirection(stage::ScrollView::Direction::Vertical);
    scroll->setDelegate(this);
    m_pScroll = scroll;
    for (int p = 0; p < kPanelCount; ++p) openPanel(static_cast<Panel>(p), false);
    for (int g = 0; g < kGroupCount; ++g) layoutGroup(static_cast<Group>(g));
    resetAllGroup();
    addChild(scroll);
    scroll->setContentOffset(stage::Point(0, scroll->minContainerOffset().y));

    DataManager* dm = data();
    if (!dm || dm->m_userInfo.accounttype == kGuestAccountType || dm->m_userInfo.accounttype.empty()) {
        changeIDToMember(false);
    } else {
        changeIDToMember(true);
        updateMemberMessage();
    }
}

stage::ControlButton* VexoScenePersonalConfig::makeButton(const std::string& normal, const std::string& pressed) {
    stage::ControlButton* button = getButtonByFile(normal, pressed);
    stage::WeakRef<VexoScenePersonalConfig> weak(this);
    button->addTargetWithActionForControlEvents(
        this,
        [weak](stage::Ref* sender, stage::ControlEvent event) {
            if (VexoScenePersonalConfig* self = weak.get()) self->buttonCallback(sender, event);
        },
        stage::ControlEvent::TouchUpInside);
    button->addTargetWithActionForControlEvents(
        this,
        [weak](stage::Ref* sender, stage::ControlEvent event) {
            if (VexoScenePersonalConfig* self = weak.get()) self->buttonMoveCallback(sender, event);
        },
        stage::ControlEvent::TouchDown | stage::ControlEvent::TouchDragInside | stage::ControlEvent::TouchDragOutside |
            stage::ControlEvent::TouchUpOutside | stage::ControlEvent::TouchCancel);
    return button;
}

stage::Node* VexoScenePersonalConfig::makeRow(const std::string& frame, const std::string& title,
                                              const std::string& accessoryPicture, stage::Node* accessory,
                                              stage::ControlButton** button, stage::WeakRef<stage::Label>* titleSlot) {
    const stage::Size size = sizeOf(frame);
    stage::Node* row = stage::Node::create();
    row->setContentSize(size);
    if (stage::Sprite* picture = stage::Sprite::create(frame)) {
        picture->setPosition(size.width / 2, size.height / 2);
        row->addChild(picture, 0, kRowPictureTag);
    }
    stage::Label* label = stage::Label::create(title, kFont, kRowFontSize);
    label->setColor(getCCC3ByType(1));
    label->setAnchorPoint(stage::Point(0, 0.5f));
    label->setPosition(kRowFontSize / 2, size.height / 2);
    row->addChild(label, 0, kRowTitleTag);
    if (titleSlot) *titleSlot = label;
    // The transparent button lies under the accessory, so that a switch there gets its
    // own touches.
    stage::ControlButton* cover = makeButton(frame, frame);
    cover->setOpacity(0);
    cover->setPosition(size.width / 2, size.height / 2);
    // The row says its title; a row whose switch acts is reached through the switch.
    cover->setFocusLabel(title);
    cover->setFocusable(dynamic_cast<stage::Control*>(accessory) == nullptr);
    row->addChild(cover, 0, kRowCoverTag);
    *button = cover;
    if (!accessory && !accessoryPicture.empty()) accessory = stage::Sprite::create(accessoryPicture);
    if (accessory) {
        accessory->setPosition(size.width - 2 * accessory->getContentSize().width, size.height / 2);
        row->addChild(accessory);
    }
    return row;
}

void VexoScenePersonalConfig::makePanel(Panel panel, const std::string& title,
                                        stage::WeakRef<stage::Label>* titleSlot) {
    PanelParts& parts = m_panels[panel];
    const stage::Size topSize = sizeOf(kPanelTop);
    stage::Node* root = stage::Node::create();
    parts.root = root;
    stage::Scale9Sprite* middle = getCCScale9SpriteByFile(kPanelMiddle);
    if (middle) {
        middle->setAnchorPoint(stage::Point(0.5f, 0));
        root->addChild(middle);
    }
    parts.middle = middle;
    stage::Sprite* bottom = stage::Sprite::create(kPanelBottom);
    if (bottom) root->addChild(bottom);
    parts.bottom = bottom;
    stage::Sprite* top = stage::Sprite::create(kPanelTop);
    if (top) {
        stage::Label* label = stage::Label::create(title, kFont, kRowFontSize);
        label->setColor(getCCC3ByType(1));
        label->setAnchorPoint(stage::Point(0, 0.5f));
        label->setPosition(kRowFontSize / 2, topSize.height / 2);
        top->addChild(label);
        if (titleSlot) *titleSlot = label;
        if (stage::Sprite* arrow = stage::Sprite::create(kArrowUp)) {
            arrow->setPosition(topSize.width - 2 * arrow->getContentSize().width, topSize.height / 2);
            top->addChild(arrow);
        }
        root->addChild(top);
    }
    parts.top = top;
    stage::ControlButton* close = makeButton(kPanelTop, kPanelTop);
    close->setOpacity(0);
    close->setFocusLabel(title);
    root->addChild(close);
    parts.topButton = close;
    stage::Node* body = stage::Node::create();
    root->addChild(body);
    parts.body = body;
}

void VexoScenePersonalConfig::setPanelBodyHeight(Panel panel, float height) {
    PanelParts& parts = m_panels[panel];
    stage::Node* root = parts.root.get();
    if (!root) return;
    const stage::Size topSize = sizeOf(kPanelTop);
    const float bottomHeight = sizeOf(kPanelBottom).height;
    const float width = topSize.width;
    if (stage::Sprite* bottom = parts.bottom.get()) bottom->setPosition(width / 2, bottomHeight / 2);
    if (stage::Scale9Sprite* middle = parts.middle.get()) {
        middle->setPreferredSize(stage::Size(width, height));
        middle->setPosition(width / 2, bottomHeight);
    }
    const float topY = bottomHeight + height + topSize.height / 2;
    if (stage::Sprite* top = parts.top.get()) top->setPosition(width / 2, topY);
    if (stage::ControlButton* close = parts.topButton.get()) close->setPosition(width / 2, topY);
    if (stage::Node* body = parts.body.get()) body->setPosition(0, bottomHeight + height);
    root->setContentSize(stage::Size(width, bottomHeight + height + topSize.height));
}

void VexoScenePersonalConfig::buildNoticePanel(Panel panel, const std::string& title, const std::string& text) {
    makePanel(panel, title);
    const float width = sizeOf(kPanelTop).width;
    stage::Label* notice = stage::Label::create(text, kFont, kNoticeFontSize,
                                                stage::Size(width - kNoticeWidthInset, 0),
                                                stage::TextHAlignment::Left);
    notice->setColor(kMemberColor);
    notice->setAnchorPoint(stage::Point(0.5f, 1));
    notice->setPosition(width / 2, -kBodyPadding);
    m_panels[panel].body->addChild(notice);
    setPanelBodyHeight(panel, notice->getContentSize().height + 2 * kBodyPadding);
}

void VexoScenePersonalConfig::buildLoginPanel() {
    stage::Node* body = m_panels[kPanelLogin].body.get();
    const float width = sizeOf(kPanelTop).width;
    const float cx = width / 2;

    // Guest part: the two fields in their frame, the status line, the three buttons.
    stage::Node* guest = stage::Node::create();
    body->addChild(guest);
    m_pGuestPart = guest;
    float y = -kBodyPadding;
    const stage::Size frameSize = sizeOf(kAccountFrame);
    if (stage::Sprite* frame = stage::Sprite::create(kAccountFrame)) {
        frame->setPosition(cx, y - frameSize.height / 2);
        guest->addChild(frame);
    }
    const stage::Size fieldSize = sizeOf(kFieldFrame);
    auto makeField = [&](const char* placeholder, float centreY) {
        stage::EditBox* box = stage::EditBox::create(fieldSize, getCCScale9SpriteByFile(kFieldFrame));
        box->setPlaceHolder(placeholder);
        box->setInputMode(stage::EditBox::InputMode::SingleLine);
        box->setInputFlag(stage::EditBox::InputFlag::Password);
        box->setReturnType(stage::EditBox::KeyboardReturnType::Done);
        box->setDelegate(this);
        box->setPosition(cx, centreY);
        guest->addChild(box);
        return box;
    };
    const float quarter = frameSize.height / 4;
    stage::EditBox* account = makeField("帳號", y - quarter);
    stage::EditBox* password = makeField("密碼", y - 3 * quarter);
    m_pAccountBox = account;
    // The sign-in panel's main item: its first field.
    account->setFocusPreferred(true);
    m_pPasswordBox = password;
    // The account box is masked like the password; its text shows in clear through a
    // label of its own.
    stage::Label* mirror = stage::Label::create("", kMirrorFont, kMirrorFontSize);
    mirror->setColor(stage::Color3B::white());
    mirror->setAnchorPoint(stage::Point(0, 0.5f));
    mirror->setPosition(stage::EditBox::kTextPadding, fieldSize.height / 2);
    account->addChild(mirror);
    m_pAccountMirror = mirror;
    y -= frameSize.height + kGap;

    // The status line belongs to the whole panel, so that a failed sign-out can say so too.
    const float statusTop = y;
    stage::Label* status = stage::Label::create("", kFont, kStatusFontSize,
                                                stage::Size(frameSize.width, kStatusHeight),
                                                stage::TextHAlignment::Left, stage::TextVAlignment::Center);
    status->setColor(kErrorColor);
    status->setPosition(cx, statusTop - kStatusHeight / 2);
    body->addChild(status);
    m_pStatus = status;
    y -= kStatusHeight + kGap;

    auto divider = [&](stage::Node* part, float atY) {
        if (stage::Sprite* line = stage::Sprite::create(kDivider)) {
            line->setPosition(cx, atY);
            part->addChild(line);
        }
    };
    divider(guest, y);
    y -= kGap;
    const stage::Size buttonSize = sizeOf("setting_btnlogin_off.png");
    stage::ControlButton* login = makeButton("setting_btnlogin_off.png", "setting_btnlogin_on.png");
    stage::ControlButton* reg = makeButton("setting_btnregister_off.png", "setting_btnregister_on.png");
    const float half = frameSize.width / 4;
    login->setPosition(cx - half, y - buttonSize.height / 2);
    reg->setPosition(cx + half, y - buttonSize.height / 2);
    guest->addChild(login);
    guest->addChild(reg);
    m_pLoginButton = login;
    m_pRegisterButton = reg;
    y -= buttonSize.height + kGap;
    divider(guest, y);
    y -= kGap;
    stage::ControlButton* forgot = makeButton("setting_btnforget_off.png", "setting_btnforget_on.png");
    forgot->setPosition(cx, y - buttonSize.height / 2);
    guest->addChild(forgot);
    m_pForgotButton = forgot;
    y -= buttonSize.height + kBodyPadding;
    const float guestHeight = -y;

    // Member part: account, identity, expiry, then the status line and sign-out.
    stage::Node* member = stage::Node::create();
    body->addChild(member);
    m_pMemberPart = member;
    float my = -kBodyPadding;
    auto memberLine = [&](stage::WeakRef<stage::Label>& slot) {
        stage::Label* line = stage::Label::create("", kFont, kRowFontSize);
        line->setColor(kMemberColor);
        line->setAnchorPoint(stage::Point(0, 0.5f));
        line->setPosition(cx - frameSize.width / 2, my - kMemberLineHeight / 2);
        member->addChild(line);
        slot = line;
        my -= kMemberLineHeight;
    };
    m_fMemberLineWidth = frameSize.width;
    memberLine(m_pAccountLabel);
    memberLine(m_pIdentityLabel);
    memberLine(m_pExpiryLabel);
    // The status line stands below the member lines, where it stands for the guest.
    my = statusTop - kStatusHeight - kGap;
    divider(member, my);
    my -= kGap;
    stage::ControlButton* logout = makeButton("setting_btnlogout_off.png", "setting_btnlogout_on.png");
    logout->setPosition(cx, my - buttonSize.height / 2);
    member->addChild(logout);
    m_pLogoutButton = logout;
    my -= buttonSize.height + kBodyPadding;
    const float memberHeight = -my;

    m_fGuestBodyHeight = guestHeight;
    m_fMemberBodyHeight = memberHeight;
    setPanelBodyHeight(kPanelLogin, guestHeight);
}

// -- Accordion ------------------------------------------------------------------------------

void VexoScenePersonalConfig::layoutGroup(Group group) {
    stage::Node* node = m_groups[group].get();
    stage::Label* header = m_headers[group].get();
    if (!node || !header) return;
    // Children after the header, top to bottom, in the order they were added.
    float items = 0.f;
    float width = 0.f;
    for (stage::Node* child : node->getChildren()) {
        if (child == header || !child->isVisible()) continue;
        items += child->getContentSize().height;
        width = std::max(width, child->getContentSize().width);
    }
    float top = items;
    for (stage::Node* child : node->getChildren()) {
        if (child == header || !child->isVisible()) continue;
        const stage::Size size = child->getContentSize();
        top -= size.height;
        // Rows and panels are plain nodes placed by their lower-left corner.
        child->setPosition(0, top);
    }
    header->setPosition(kHeaderInset, items + kHeaderGap);
    node->setContentSize(
        stage::Size(width, items + kHeaderGap + header->getContentSize().height + kGroupTopGap));
}

void VexoScenePersonalConfig::resetAllGroup() {
    stage::ScrollView* scroll = m_pScroll.get();
    stage::Node* container = m_pContainer.get();
    if (!scroll || !container) return;
    const stage::Size win = getWinSize();
    const float oldHeight = container->getContentSize().height;
    float total = 0.f;
    for (const auto& group : m_groups)
        if (group) total += group->getContentSize().height;
    const float height = total + 0.25f * win.height;
    float above = 0.f;
    for (const auto& group : m_groups) {
        if (!group) continue;
        const stage::Size size = group->getContentSize();
        above += size.height;
        group->setPosition((win.width - size.width) / 2, height - above);
    }
    const stage::Point offset = scroll->getContentOffset();
    scroll->setContainerSize(stage::Size(win.width, height));
    // The container grows downward: its top edge stays where it was on the screen.
    scroll->setContentOffset(scroll->clampOffset(stage::Point(offset.x, offset.y - (height - oldHeight))));
}

void VexoScenePersonalConfig::openPanel(Panel panel, bool open) {
    if (stage::Node* row = m_rows[panel].get()) row->setVisible(!open);
    if (stage::Node* root = m_panels[panel].root.get()) root->setVisible(open);
    if (!open && panel == kPanelLogin) {
        // Typing ends with the panel.
        if (stage::EditBox* box = m_pAccountBox.get()) box->blur();
        if (stage::EditBox* box = m_pPasswordBox.get()) box->blur();
    }
    layoutGroup(panel == kPanelLogin ? kGroupMember : kGroupService);
}

void VexoScenePersonalConfig::nodeLoginOpen(bool open) {
    openPanel(kPanelLogin, open);
    resetAllGroup();
}

void VexoScenePersonalConfig::nodePostServiceOpen(bool open) {
    openPanel(kPanelService, open);
    resetAllGroup();
}

void VexoScenePersonalConfig::nodeServiceOpen(bool open) {
    openPanel(kPanelCustomer, open);
    resetAllGroup();
}

bool VexoScenePersonalConfig::onBackKey() {
    bool open = false;
    for (int p = 0; p < kPanelCount; ++p)
        if (stage::Node* root = m_panels[p].root.get()) open = open || root->isVisible();
    if (open) closeAllNode();
    return open;
}

void VexoScenePersonalConfig::closeAllNode() {
    for (int p = 0; p < kPanelCount; ++p) openPanel(static_cast<Panel>(p), false);
    resetAllGroup();
}

// -- Buttons --------------------------------------------------------------------------------

void VexoScenePersonalConfig::buttonMoveCallback(stage::Ref* sender, stage::ControlEvent event) {
    stage::ScrollView* scroll = m_pScroll.get();
    if (!scroll) return;
    const float y = scroll->getContentOffset().y;
    if (event == stage::ControlEvent::TouchDown) {
        m_fTouchOffsetY = y;
        m_bMoved = false;
        pressRow(sender);
        return;
    }
    if (static_cast<int>(m_fTouchOffsetY - y) != 0) m_bMoved = true;
    if (m_bMoved || event != stage::ControlEvent::TouchDragInside) releaseRow();
}

void VexoScenePersonalConfig::pressRow(stage::Ref* sender) {
    releaseRow();
    auto* cover = dynamic_cast<stage::Node*>(sender);
    stage::Node* row = cover && cover->getTag() == kRowCoverTag ? cover->getParent() : nullptr;
    if (!row) return;
    if (stage::Node* picture = row->getChildByTag(kRowPictureTag))
        picture->setColor(TilePress::shaded(stage::Color3B::white()));
    if (stage::Node* title = row->getChildByTag(kRowTitleTag)) title->setColor(stage::Color3B::white());
    m_pPressedRow = row;
}

void VexoScenePersonalConfig::releaseRow() {
    if (stage::Node* row = m_pPressedRow.get()) {
        if (stage::Node* picture = row->getChildByTag(kRowPictureTag)) picture->setColor(stage::Color3B::white());
        if (stage::Node* title = row->getChildByTag(kRowTitleTag)) title->setColor(getCCC3ByType(1));
    }
    m_pPressedRow = nullptr;
}

void VexoScenePersonalConfig::buttonCallback(stage::Ref* sender, stage::ControlEvent event) {
    buttonMoveCallback(sender, event);
    if (m_bMoved) {
        m_bMoved = false;
        return;
    }
    if (!sender) return;
    for (int p = 0; p < kPanelCount; ++p) {
        const Panel panel = static_cast<Panel>(p);
        if (sender == m_rowButtons[p].get()) {
            closeAllNode();
            if (panel == kPanelLogin) nodeLoginOpen(true);
            if (panel == kPanelService) nodePostServiceOpen(true);
            if (panel == kPanelCustomer) nodeServiceOpen(true);
            return;
        }
        if (sender == m_panels[p].topButton.get()) {
            closeAllNode();
            return;
        }
    }
    if (sender == m_pLoginButton.get()) {
        doLoginVexo();
    } else if (sender == m_pRegisterButton.get()) {
        doRegisterVexo();
    } else if (sender == m_pForgotButton.get()) {
        doForgotVexo();
    } else if (sender == m_pLogoutButton.get()) {
        askLogOut();
    } else if (sender == m_pNotifySwitch.get()) {
        onNotifySwitch();
    } else if (sender == m_pFansButton.get()) {
        QVLog("go fans facebook");
        FansPage::doFansFaceBookJNI();
    }
}

void VexoScenePersonalConfig::onNotifySwitch() {
    stage::ControlButton* button = m_pNotifySwitch.get();
    if (!button) return;
    const bool wasOn = !button->isSelected();
    const char* picture = wasOn ? kSwitchOff : kSwitchOn;
    setButtonSpriteByFile(button, picture, stage::ControlState::Normal);
    setButtonSpriteByFile(button, picture, stage::ControlState::Highlighted);
    button->setSelected(wasOn);
}

void VexoScenePersonalConfig::editBoxTextChanged(stage::EditBox* box, const std::string& text) {
    if (!box || box != m_pAccountBox.get()) return;
    if (stage::Label* mirror = m_pAccountMirror.get()) mirror->setString(text);
    // The bullets of the masked box give way to the clear text; the placeholder stays.
    if (stage::Label* shown = box->getDisplayLabel()) shown->setVisible(text.empty());
}

// -- Account --------------------------------------------------------------------------------

stage::Ref* VexoScenePersonalConfig::frameScene() const { return getScene(); }

void VexoScenePersonalConfig::setStatus(const std::string& text) { setStatus(text, false); }

void VexoScenePersonalConfig::setStatus(const std::string& text, bool success) {
    stage::Label* status = m_pStatus.get();
    if (!status) return;
    status->setString(text);
    status->setColor(success ? kSuccessColor : kErrorColor);
}

void VexoScenePersonalConfig::askLogOut() {
    if (m_bBusy) return;
    // One question at a time: a second tap while it is open asks nothing more.
    stage::NotificationCenter& centre = stage::NotificationCenter::getInstance();
    centre.removeObserver(this, kLogOutAlertName);
    stage::WeakRef<VexoScenePersonalConfig> weak(this);
    centre.addObserver(this, kLogOutAlertName, [weak](stage::Ref* answer) {
        VexoScenePersonalConfig* self = weak.get();
        auto* result = dynamic_cast<AlertResult*>(answer);
        if (!self || !result) return;
        stage::RefPtr<VexoScenePersonalConfig> protector(self);
        self->onLogOutAnswer(result->getButtonIndex());
    });
    const std::vector<std::string> buttons = {"確定", "取消"};
    AlertMgr::shared()->showAlert(std::string("登出"), std::string(kLogOutQuestion), std::string(kLogOutAlertName),
                                  buttons);
}

void VexoScenePersonalConfig::onLogOutAnswer(int buttonIndex) {
    stage::NotificationCenter::getInstance().removeObserver(this, kLogOutAlertName);
    if (buttonIndex == 0) doLogOutVexo();
}

void VexoScenePersonalConfig::openLoadingBox(bool show) {
    if (MainFrame* frame = getMainFrame()) frame->OpenLoadingBox(show);
}

bool VexoScenePersonalConfig::beginRequest() {
    if (m_bBusy) return true;
    m_bBusy = true;
    return false;
}

void VexoScenePersonalConfig::doLoginVexo() {
    if (m_bBusy) return;
    const std::string account = m_pAccountBox ? m_pAccountBox->getText() : std::string();
    const std::string password = m_pPasswordBox ? m_pPasswordBox->getText() : std::string();
    if (account.empty()) return setStatus("請輸入帳號");
    if (password.empty()) return setStatus("請輸入密碼");
    beginRequest();
    m_strTypedAccount = account;
    m_strTypedPassword = password;
    openLoadingBox(true);
    if (ZADUDAV::Auth::doLoginVexo(true, frameScene(), {this, &VexoScenePersonalConfig::onLoginDone}, kServiceCode,
                                   account, password, "", FDeviceInfo::GetUserAgent(), "") == 0)
        onLoginDone(API_STATE_REQUEST_FAIL, Json::Value(), "");
}

void VexoScenePersonalConfig::onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    m_bBusy = false;
    openLoadingBox(false);
    if (state != API_STATE_SUCCESS) {
        m_strTypedPassword.clear();
        return setStatus(kTransferFailedMessage);
    }
    const std::string code = resultCodeOf(json);
    if (code != kSuccess) {
        m_strTypedPassword.clear();
        return setStatus(loginMessage(code));
    }
    DataManager* dm = data();
    if (dm) {
        dm->m_userInfo.account = m_strTypedAccount;
        dm->m_userInfo.password = m_strTypedPassword;
    }
    changeIDToMember(true);
    openLoadingBox(true);
    // Signed in all the same; the member hears that the next start will not know them.
    if (!CredentialStore::rememberMember(m_strTypedAccount, m_strTypedPassword)) setStatus(kNotRememberedMessage);
    m_strTypedPassword.clear();
    if (stage::EditBox* box = m_pPasswordBox.get()) box->setText("");
    if (!dm) return openLoadingBox(false);
    beginRequest();
    requestAuthToken(frameScene(), {this, &VexoScenePersonalConfig::onGetAuthTokenDone});
}

void VexoScenePersonalConfig::onGetAuthTokenDone(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&) {
    m_bBusy = false;
    openLoadingBox(false);
    DataManager* dm = data();
    if (!dm) return;
    PushNotification::ChangeGroupCode(dm->m_userInfo.iUserPrivilege > 0 ? "member" : "nonmember",
                                      dm->m_userInfo.strCuId);
}

void VexoScenePersonalConfig::doRegisterVexo() {
    if (m_bBusy) return;
    const std::string account = m_pAccountBox ? m_pAccountBox->getText() : std::string();
    const std::string password = m_pPasswordBox ? m_pPasswordBox->getText() : std::string();
    if (account.empty()) return setStatus("請輸入帳號");
    if (password.empty()) return setStatus("請輸入密碼");
    beginRequest();
    openLoadingBox(true);
    if (ZADUDAV::Auth::doRegisterVexo(true, frameScene(), {this, &VexoScenePersonalConfig::onRegisterDone},
                                      kServiceCode, account, password, FDeviceInfo::GetUserAgent()) == 0)
        onRegisterDone(API_STATE_REQUEST_FAIL, Json::Value(), "");
}

void VexoScenePersonalConfig::onRegisterDone(API_STATE_TOKEN_DEF state, const Json::Value& json,
                                             const std::string&) {
    m_bBusy = false;
    openLoadingBox(false);
    if (state != API_STATE_SUCCESS) return setStatus(kTransferFailedMessage);
    const std::string code = resultCodeOf(json);
    setStatus(registerMessage(code), code == kSuccess);
}

void VexoScenePersonalConfig::doForgotVexo() {
    if (m_bBusy) return;
    const std::string account = m_pAccountBox ? m_pAccountBox->getText() : std::string();
    if (account.empty()) return setStatus("請輸入帳號");
    beginRequest();
    openLoadingBox(true);
    if (ZADUDAV::Auth::doForgotPasswordVexo(true, frameScene(), {this, &VexoScenePersonalConfig::onForgotDone},
                                            kServiceCode, account) == 0)
        onForgotDone(API_STATE_REQUEST_FAIL, Json::Value(), "");
}

void VexoScenePersonalConfig::onForgotDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string&) {
    m_bBusy = false;
    openLoadingBox(false);
    if (state != API_STATE_SUCCESS) return setStatus(kTransferFailedMessage);
    const std::string code = resultCodeOf(json);
    setStatus(forgotMessage(code), code == kSuccess);
}

void VexoScenePersonalConfig::doLogOutVexo() {
    if (m_bBusy) return;
    beginRequest();
    openLoadingBox(true);
    if (DataManager* dm = data()) {
        dm->m_userInfo.account.clear();
        dm->m_userInfo.password.clear();
    }
    if (ZADUDAV::Auth::doLoginVexo(true, frameScene(), {this, &VexoScenePersonalConfig::onLogOutDone}, kServiceCode,
                                   "", "", "", FDeviceInfo::GetUserAgent(), "") == 0)
        onLogOutDone(API_STATE_REQUEST_FAIL, Json::Value(), "");
}

void VexoScenePersonalConfig::onLogOutDone(API_STATE_TOKEN_DEF state, const Json::Value&, const std::string&) {
    m_bBusy = false;
    openLoadingBox(false);
    if (state != API_STATE_SUCCESS) return setStatus(kTransferFailedMessage);
    CredentialStore::forgetMember();
    changeIDToMember(false);
    setStatus(kLoggedOutMessage, true);
}

void VexoScenePersonalConfig::showMemberTitle(bool member) {
    DataManager* dm = data();
    std::string title = kSignInTitle;
    if (member && dm) {
        const UserInfo& user = dm->m_userInfo;
        const std::string& account = user.email.empty() ? user.account : user.email;
        if (!account.empty()) title = account;
    }
    for (stage::Label* label : {m_pLoginRowTitle.get(), m_pLoginPanelTitle.get()}) {
        if (!label) continue;
        label->setString(title);
        fitWidth(label, m_fMemberLineWidth - kRowFontSize * 2, kMemberLineMinFontSize);
    }
}

void VexoScenePersonalConfig::changeIDToMember(bool member) {
    showMemberTitle(member);
    if (stage::Node* part = m_pMemberPart.get()) part->setVisible(member);
    if (stage::Node* part = m_pGuestPart.get()) part->setVisible(!member);
    setPanelBodyHeight(kPanelLogin, member ? m_fMemberBodyHeight : m_fGuestBodyHeight);
    layoutGroup(kGroupMember);
    resetAllGroup();
    if (member) {
        updateMemberMessage();
        setStatus("");
    } else {
        setStatus("");
        if (stage::EditBox* box = m_pPasswordBox.get()) box->blur();
    }
}

void VexoScenePersonalConfig::updateMemberMessage() {
    DataManager* dm = data();
    if (!dm) return;
    const UserInfo& user = dm->m_userInfo;
    if (stage::Label* label = m_pAccountLabel.get()) label->setString("帳號 " + user.email);
    if (stage::Label* label = m_pIdentityLabel.get()) label->setString(identityText(user.userprivilege));
    if (stage::Label* label = m_pExpiryLabel.get()) label->setString("服務到期日 " + user.validtime);
    for (stage::Label* label : {m_pAccountLabel.get(), m_pIdentityLabel.get(), m_pExpiryLabel.get()})
        if (label) fitWidth(label, m_fMemberLineWidth, kMemberLineMinFontSize);
}

void VexoScenePersonalConfig::fitWidth(stage::Label* label, float width, float smallest) {
    if (!label || width <= 0) return;
    // Back to the row size first: a shorter text needs no shrinking.
    label->setFontSize(kRowFontSize);
    while (label->getContentSize().width > width && label->getFontSize() > smallest)
        label->setFontSize(std::max(smallest, label->getFontSize() - 2));
}
