#pragma once
// The settings page of the personal area (view number 4, section 42).
//
// A vertical scroll list of four groups of rows: the member centre (sign-in), the service
// notes (service description, customer centre), the notification switch and the fan page.
// A row opens in place into a panel, one panel at a time: the sign-in panel (account and
// password, sign in, register, forgotten password, a status line) or, for a member, the
// account summary with sign-out; the service description; the customer-centre notice.
//
// A finger that scrolls the list while it rests on a row or a button does not tap it. Each
// account request shows the loading box and answers in the status line, a failed transfer
// included; while one is out, a second tap on an account button sends nothing more.
//
// The remembered account is kept in the settings store with its password sealed; after
// sign-out both keys hold empty texts. Answers reach the view through weak links.

#include <json/value.h>

#include <array>
#include <string>

#include "Classes/SceneBase.h"
#include "Classes/net/ApiState.h"
#include "engine/base/Color.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/EditBoxDelegate.h"
#include "engine/nodes/ScrollViewDelegate.h"

namespace stage {
class ControlButton;
class EditBox;
class Label;
class Node;
class Scale9Sprite;
class ScrollView;
class Sprite;
}  // namespace stage

class VexoScenePersonalConfig : public SceneBase,
                                public stage::ScrollViewDelegate,
                                public stage::EditBoxDelegate {
public:
    // The groups, top to bottom.
    enum Group { kGroupMember, kGroupService, kGroupNotify, kGroupFans, kGroupCount };
    // The three panels.
    enum Panel { kPanelLogin, kPanelService, kPanelCustomer, kPanelCount };
    static constexpr float kHeaderFontSize = 36.f;
    static constexpr float kRowFontSize = 36.f;
    static constexpr float kNoticeFontSize = 30.f;
    static constexpr float kStatusFontSize = 28.f;
    static constexpr float kMirrorFontSize = 42.f;

    // Result-code messages of the account service, "" for a code without one.
    static std::string loginMessage(const std::string& resultcode);
    static std::string registerMessage(const std::string& resultcode);
    static std::string forgotMessage(const std::string& resultcode);
    // The identity line of a privilege code.
    static std::string identityText(const std::string& privilege);
    // The status line after an account request that never got its answer.
    static const char* const kTransferFailedMessage;
    // Signed in, but the settings store could not be written: the next start is a guest.
    static const char* const kNotRememberedMessage;
    static constexpr const char* kLogOutQuestion = "確定要登出嗎?";
    static constexpr const char* kLoggedOutMessage = "已登出";
    static constexpr const char* kLogOutAlertName = "SettingsLogOut";
    static constexpr const char* kSignInTitle = "註冊/登入";
    // A row's children: its picture, its title, and the transparent button over them.
    static constexpr int kRowPictureTag = 1;
    static constexpr int kRowTitleTag = 2;
    static constexpr int kRowCoverTag = 3;
    // The colours of the status line.
    static const stage::Color3B kErrorColor;
    static const stage::Color3B kSuccessColor;
    static const char* const kServiceNotice;
    static const char* const kCustomerNotice;

    static VexoScenePersonalConfig* create();
    bool init() override;
    // Builds the page once the view has entered.
    void onEnterTransitionDidFinish() override;

    // -- Buttons ------------------------------------------------------------------------
    // Every row and button ends here on touch-up-inside, unless the list scrolled meanwhile.
    void buttonCallback(stage::Ref* sender, stage::ControlEvent event);
    // Notes the scroll position at touch-down and whether it changed since.
    void buttonMoveCallback(stage::Ref* sender, stage::ControlEvent event);

    // -- Account ------------------------------------------------------------------------
    void doLoginVexo() override;
    void doRegisterVexo();
    void doForgotVexo();
    void doLogOutVexo();
    void onLoginDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) override;
    void onRegisterDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onForgotDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onLogOutDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag);
    void onGetAuthTokenDone(API_STATE_TOKEN_DEF state, const Json::Value& json, const std::string& tag) override;
    // The sign-in panel's member part (true) or guest part.
    void changeIDToMember(bool member);
    void updateMemberMessage();

    // -- Accordion ----------------------------------------------------------------------
    void nodeLoginOpen(bool open);
    void nodePostServiceOpen(bool open);
    void nodeServiceOpen(bool open);
    void closeAllNode();
    // Restacks the groups after a change, keeping the visible content where it was.
    void resetAllGroup();

    // -- Delegates ----------------------------------------------------------------------
    void editBoxTextChanged(stage::EditBox* box, const std::string& text) override;
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}
    void keyBackClicked() override {}
    void keyMenuClicked() override {}
    // An open panel closes, as a tap on its row would; with none open the frame asks
    // whether to leave.
    bool onBackKey() override;

    // -- Parts, for tests; null before the page is built ----------------------------------
    stage::ScrollView* getScrollView() const { return m_pScroll.get(); }
    stage::EditBox* getAccountBox() const { return m_pAccountBox.get(); }
    stage::EditBox* getPasswordBox() const { return m_pPasswordBox.get(); }
    stage::Label* getStatusLabel() const { return m_pStatus.get(); }
    stage::Label* getLoginRowTitle() const { return m_pLoginRowTitle.get(); }
    stage::Label* getExpiryLabel() const { return m_pExpiryLabel.get(); }
    float getMemberLineWidth() const { return m_fMemberLineWidth; }
    stage::Node* getGuestPart() const { return m_pGuestPart.get(); }
    stage::Node* getMemberPart() const { return m_pMemberPart.get(); }
    stage::Node* getPanel(Panel panel) const { return m_panels[panel].root.get(); }
    stage::Node* getRow(Panel panel) const { return m_rows[panel].get(); }
    stage::Node* getGroup(Group group) const { return m_groups[group].get(); }
    stage::ControlButton* getNotifySwitch() const { return m_pNotifySwitch.get(); }
    bool isRequestPending() const { return m_bBusy; }

protected:
    VexoScenePersonalConfig() = default;
    ~VexoScenePersonalConfig() override = default;

private:
    struct PanelParts {
        stage::WeakRef<stage::Node> root;
        stage::WeakRef<stage::ControlButton> topButton;
        stage::WeakRef<stage::Sprite> top;
        stage::WeakRef<stage::Scale9Sprite> middle;
        stage::WeakRef<stage::Sprite> bottom;
        stage::WeakRef<stage::Node> body;  // its children hang below its origin, the body's top
    };

    void buildPage();
    // A row: frame, label, accessory (a picture, or `accessory` itself) and a transparent
    // button over it. The button is returned through `button`.
    stage::Node* makeRow(const std::string& frame, const std::string& title, const std::string& accessoryPicture,
                         stage::Node* accessory, stage::ControlButton** button,
                         stage::WeakRef<stage::Label>* titleSlot = nullptr);
    void makePanel(Panel panel, const std::string& title, stage::WeakRef<stage::Label>* titleSlot = nullptr);
    // The member centre's row and panel name the signed-in account, or offer sign-in.
    void showMemberTitle(bool member);
    // Shrinks the label's font, down to `smallest`, until its text is no wider than `width`.
    static void fitWidth(stage::Label* label, float width, float smallest);
    // A line in the sign-in panel: success in its own colour, a refusal in the error colour.
    void setStatus(const std::string& text, bool success);
    // The sign-out button asks first; the answer comes through the host's alert.
    void askLogOut();
    void onLogOutAnswer(int buttonIndex);
    void setPanelBodyHeight(Panel panel, float height);
    void buildLoginPanel();
    void buildNoticePanel(Panel panel, const std::string& title, const std::string& text);
    stage::ControlButton* makeButton(const std::string& normal, const std::string& pressed);
    // The pressed look of the row under a finger: `sender` is the row's cover.
    void pressRow(stage::Ref* sender);
    void releaseRow();
    // Lays a group's visible rows and panels out under its header.
    void layoutGroup(Group group);
    void openPanel(Panel panel, bool open);
    void setStatus(const std::string& text);
    void openLoadingBox(bool show);
    // The scene that holds the main frame: the guard of every request.
    stage::Ref* frameScene() const;
    void onNotifySwitch();
    // True when a request is already out; otherwise marks one as out.
    bool beginRequest();

    stage::WeakRef<stage::ScrollView> m_pScroll;
    stage::WeakRef<stage::Node> m_pContainer;
    std::array<stage::WeakRef<stage::Node>, kGroupCount> m_groups;
    std::array<stage::WeakRef<stage::Label>, kGroupCount> m_headers;
    // The collapsed rows of the three panels, and the two rows without one.
    std::array<stage::WeakRef<stage::Node>, kPanelCount> m_rows;
    std::array<stage::WeakRef<stage::ControlButton>, kPanelCount> m_rowButtons;
    std::array<PanelParts, kPanelCount> m_panels;
    stage::WeakRef<stage::Node> m_pNotifyRow;
    stage::WeakRef<stage::Node> m_pFansRow;
    stage::WeakRef<stage::ControlButton> m_pFansButton;
    stage::WeakRef<stage::ControlButton> m_pNotifySwitch;
    stage::WeakRef<stage::Node> m_pGuestPart;
    stage::WeakRef<stage::Node> m_pMemberPart;
    stage::WeakRef<stage::EditBox> m_pAccountBox;
    stage::WeakRef<stage::EditBox> m_pPasswordBox;
    stage::WeakRef<stage::Label> m_pAccountMirror;
    stage::WeakRef<stage::ControlButton> m_pLoginButton;
    stage::WeakRef<stage::ControlButton> m_pRegisterButton;
    stage::WeakRef<stage::ControlButton> m_pForgotButton;
    stage::WeakRef<stage::ControlButton> m_pLogoutButton;
    stage::WeakRef<stage::Label> m_pStatus;
    stage::WeakRef<stage::Label> m_pAccountLabel;
    stage::WeakRef<stage::Label> m_pIdentityLabel;
    stage::WeakRef<stage::Label> m_pExpiryLabel;
    stage::WeakRef<stage::Label> m_pLoginRowTitle;
    stage::WeakRef<stage::Label> m_pLoginPanelTitle;
    // The width the member lines must keep within.
    float m_fMemberLineWidth = 0.f;
    // Tap suppression.
    float m_fTouchOffsetY = 0.f;
    bool m_bMoved = false;
    // The row a finger holds: its picture shows darker and its title lighter until the
    // touch ends or scrolls.
    stage::WeakRef<stage::Node> m_pPressedRow;
    bool m_bBuilt = false;
    // The sign-in panel's body fits the part it shows.
    float m_fGuestBodyHeight = 0.f;
    float m_fMemberBodyHeight = 0.f;
    // An account request is out.
    bool m_bBusy = false;
    // The account and password of the sign-in being answered.
    std::string m_strTypedAccount;
    std::string m_strTypedPassword;
};
