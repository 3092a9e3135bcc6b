// The member's screens inside a real main frame, against the screen tests' service
// stand-in: buttons in table cells act on their own tile whatever cell the table reported
// last, the settings page ignores a tap whose finger scrolled the list, and the tables of
// texts and rows the screens go by.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/screens/shared/PosterGrid.h"
#include "Classes/screens/personal/ScenePersonalRecord.h"
#include "Classes/screens/promo/ScenePromo.h"
#include "Classes/screens/shared/TileButton.h"
#include "Classes/screens/frame/VexoSceneMain.h"
#include "Classes/screens/personal/VexoScenePersonalConfig.h"
#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "unit/screens/ScreenTest.h"

namespace {

using namespace screentest;
using ContentView = VexoSceneMain::ContentView;

// Each path serves both to script an answer and to look up the requests that were sent, so the two
// uses must stay the same string.
constexpr const char* kFavouritesPath = "user/listFavoriteVideo";
constexpr const char* kStreamPath = "streaming/queryurl";

// Favourites v1..vN, each with its main file "fk-vI".
std::string favourites(int n) {
    // All n videos go into the other.videos array of a single result, which is why start, rows and
    // numfound stay 1 whatever n is.
    std::string videos;
    for (int i = 1; i <= n; ++i) {
        const std::string code = "v" + std::to_string(i);
        if (!videos.empty()) videos += ",";
        videos += R"({"videocode":")" + code + R"(","videoname":"Video )" + std::to_string(i) +
                  R"(","files":[{"filekey":"fk-)" + code + R"(","filetype":"01","videocode":")" + code + R"("}]})";
    }
    return R"({"status":{"code":"00000"},"start":1,"rows":1,"numfound":1,"results":[{"other":{"videos":[)" + videos +
           "]}}]}";
}

// Opens a main frame on the settings section for a signed-in member with seven favourites. Tests
// then call the screens' callbacks directly or send control events to their buttons, and read the
// outcome from the nodes and from the requests the service has recorded.
class MemberScreensUnitTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so without this check
        // the lines below would go on with a world half built.
        if (HasFatalFailure()) return;
        // The member, the section and the answers are all in place before create(), so the frame
        // finds them from its first moment. A test that changes the member later has to build a
        // new frame.
        dm->m_strAccessToken = "token-1";
        dm->m_userInfo.strCuId = "cu1";
        dm->m_userInfo.iUserPrivilege = 10;
        dm->m_userInfo.accounttype = "01";
        dm->m_iViewIndex = VexoSceneMain::kViewPersonal;
        dm->m_iSectionIndex = VexoSceneMain::kSectionSettings;
        service.answer(kFavouritesPath, favourites(7));
        service.answer(kStreamPath, R"({"status":{"code":"00000"},"results":[{"url":"http://127.0.0.1/v.m3u8","ratio":1.5}]})");
        frame = VexoSceneMain::create();
        ASSERT_NE(frame, nullptr);
        scene->addChild(frame);
        runFor(0.5);
    }

    ScenePersonalRecord* openFavourites() {
        frame->personalButtonPressed(frame->getFavouritesButton(), stage::ControlEvent::TouchUpInside);
        auto* view = dynamic_cast<ScenePersonalRecord*>(frame->getContentView(ContentView::PersonalRecord));
        // Null means the frame holds no such view, and callers must check for it before going on.
        if (!view) return nullptr;
        // Seven tiles at three to a row fill three rows, and the spare row makes four. The result
        // of the wait is not passed on, so a list that never arrives shows up only in the caller's
        // own checks.
        runUntil([&] { return view->getTableView() && view->getTableView()->getNumberOfCells() == 4; });
        runUntilIdle();
        return view;
    }
    // Part `unit` (1 play, 2 toggle) of tile `column` in the table's row `row`.
    static stage::ControlButton* part(ScenePersonalRecord* view, int row, int column, int unit) {
        stage::TableViewCell* cell = view->getTableView()->cellAtIndex(row);
        stage::Sprite* tile = PosterGrid::tileAt(cell, column);
        // The tag holds the column in its tens and the part in its units: the play button of
        // column 1 is 10 * 2 + 1 = 21, the toggle of column 0 is 10 * 1 + 2 = 12. A null tile, or
        // a child that is no button, gives nullptr.
        return tile ? dynamic_cast<stage::ControlButton*>(tile->getChildByTag(10 * (column + 1) + unit)) : nullptr;
    }

    // Good only while the frame is in the scene. A test that removes the frame must point this at
    // its successor, as the sign-out test does.
    VexoSceneMain* frame = nullptr;
};

TEST_F(MemberScreensUnitTest, RecordButtonsActOnTheirOwnTileWhateverCellTheTableReportedLast) {
    ScenePersonalRecord* view = openFavourites();
    ASSERT_NE(view, nullptr);
    stage::TableView* table = view->getTableView();
    ASSERT_EQ(table->getNumberOfCells(), 4) << "seven tiles: three rows and a spare one";

    // The table last reported row 0; the play button of row 1, column 1 (the fifth video)
    // reports first.
    view->tableCellTouched(table, table->cellAtIndex(0));
    // Row 1, column 1 is list index 1 * 3 + 1 = 4, the video v5. Had the view gone by the reported
    // row 0, the same column would have given index 1 and v2, so the file key below tells the two
    // apart.
    stage::ControlButton* play = part(view, 1, 1, ScenePersonalRecord::kPlayTagUnit);
    ASSERT_NE(play, nullptr);
    play->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    // Playing waits for the stream address to be answered, so the play record appears only some
    // frames after the tap.
    ASSERT_TRUE(runUntil([&] { return !plays.empty(); }));
    const std::vector<Request> streams = service.requests(kStreamPath);
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].params.at("filekey"), "fk-v5");
    EXPECT_EQ(view->selectedIndex(), 4);
    const Json::Value record = parseJson(plays.back());
    EXPECT_EQ(record["VideoCode"], "v5");
    EXPECT_EQ(record["VideoFileCode"].size(), 8u);

    // Edit mode: the toggle of row 2, column 0 chooses the seventh video, not one of row 0.
    frame->setEdit(true);
    view->refreshTableView();
    view->tableCellTouched(table, table->cellAtIndex(0));
    // Looked up after the refresh, so that the button belongs to the tiles as they now stand. Row
    // 2, column 0 is index 2 * 3 + 0 = 6; going by the reported row 0 would have chosen index 0,
    // v1.
    stage::ControlButton* toggle = part(view, 2, 0, ScenePersonalRecord::kToggleTagUnit);
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isVisible());
    toggle->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    EXPECT_EQ(view->selectedCodes(), std::vector<std::string>{"v7"});
    // Indexes count from 0 and the codes from 1, so v7 sits at 6.
    EXPECT_EQ(view->selectedIndexes(), std::vector<int>{6});
    EXPECT_EQ(toggle->getBackgroundFileName(), "X btns ON.png");
    // Again: chosen no more.
    toggle->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    EXPECT_TRUE(view->selectedCodes().empty());
    EXPECT_EQ(toggle->getBackgroundFileName(), "X btns OFF.png");

    // A null button and a button outside the tiles both give -1, so a caller must test for it
    // before using the result as an index.
    EXPECT_EQ(TileButton::listIndexOf(nullptr), -1);
    EXPECT_EQ(TileButton::listIndexOf(frame->getMainButton()), -1);
}

TEST_F(MemberScreensUnitTest, ADeletionSendsTheWholeSelectionOnceAndASecondConfirmNothing) {
    ScenePersonalRecord* view = openFavourites();
    ASSERT_NE(view, nullptr);
    frame->setEdit(true);
    view->refreshTableView();
    // This chooses index 0, and the next line index 1 * 3 + 2 = 5, so the selection spans two
    // rows.
    part(view, 0, 0, ScenePersonalRecord::kToggleTagUnit)->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    part(view, 1, 2, ScenePersonalRecord::kToggleTagUnit)->sendActionsForControlEvents(stage::ControlEvent::TouchUpInside);
    ASSERT_TRUE(view->hasSelection());
    service.answer("user/delFavoriteVideoList", R"({"status":{"code":"00000"},"results":[]})");
    view->doDeleteFavor();
    // No frame runs between the two calls, so the second confirm comes while the first deletion is
    // still unanswered. That is the moment when a doubled request could go out.
    view->doDeleteFavor();
    ASSERT_TRUE(runUntilIdle());
    // Leaves time for a late second request to show itself before the requests are counted.
    runFor(0.3);
    const std::vector<Request> deletions = service.requests("user/delFavoriteVideoList");
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_FALSE(view->hasSelection()) << "a deletion that went through clears the selection";
    // The list was asked for again after the deletion.
    EXPECT_EQ(service.count(kFavouritesPath), 2u);
}

TEST_F(MemberScreensUnitTest, ASettingsRowShowsPressedAndATapWhoseFingerScrolledTheListIsIgnored) {
    auto* page = dynamic_cast<VexoScenePersonalConfig*>(frame->getContentView(ContentView::PersonalConfig));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getScrollView(), nullptr);
    stage::Node* row = page->getRow(VexoScenePersonalConfig::kPanelLogin);
    // The button that takes the row's touches. It is passed as the sender below, so that the page
    // can tell which row is meant.
    stage::ControlButton* cover = findFirst<stage::ControlButton>(row);
    ASSERT_NE(cover, nullptr);
    stage::ScrollView* scroll = page->getScrollView();

    // The row shows pressed while the finger holds it still, and no longer once it scrolls.
    stage::Node* picture = row->getChildByTag(VexoScenePersonalConfig::kRowPictureTag);
    stage::Node* title = row->getChildByTag(VexoScenePersonalConfig::kRowTitleTag);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(title, nullptr);
    const stage::Color3B normal(255, 255, 255);
    // Read before the press, since the title's resting colour is not taken to be white as the
    // picture's is.
    const stage::Color3B titleColour = title->getColor();
    page->buttonMoveCallback(cover, stage::ControlEvent::TouchDown);
    EXPECT_NE(picture->getColor(), normal);
    EXPECT_NE(title->getColor(), titleColour);
    // A drag event alone does not end the press. The list has not moved yet, so the row must stay
    // pressed.
    page->buttonMoveCallback(cover, stage::ControlEvent::TouchDragInside);
    EXPECT_NE(picture->getColor(), normal);
    const stage::Point offset = scroll->getContentOffset();
    // Moves the list by 30 points without telling the page. The change is noticed only when the
    // next drag event compares offsets, which is why one is sent before the colours are checked.
    scroll->setContentOffset(stage::Point(offset.x, offset.y + 30));
    page->buttonMoveCallback(cover, stage::ControlEvent::TouchDragInside);
    EXPECT_EQ(picture->getColor(), normal);
    EXPECT_EQ(title->getColor(), titleColour);
    // The finger still lifts inside the button, so the control reports a normal tap, and it is up
    // to the page to drop it because the list has moved.
    page->buttonCallback(cover, stage::ControlEvent::TouchUpInside);
    EXPECT_FALSE(page->getPanel(VexoScenePersonalConfig::kPanelLogin)->isVisible());

    // A still finger opens it; the other panels stay shut.
    page->buttonMoveCallback(cover, stage::ControlEvent::TouchDown);
    // The list still stands 30 points from where the test began, yet this tap counts: movement is
    // judged from the latest TouchDown, not from an earlier one.
    page->buttonCallback(cover, stage::ControlEvent::TouchUpInside);
    EXPECT_EQ(picture->getColor(), normal);
    EXPECT_TRUE(page->getPanel(VexoScenePersonalConfig::kPanelLogin)->isVisible());
    EXPECT_FALSE(page->getPanel(VexoScenePersonalConfig::kPanelService)->isVisible());
    // The open panel takes the place of its row, so the row is hidden as long as the panel shows.
    EXPECT_FALSE(row->isVisible());
}

TEST_F(MemberScreensUnitTest, SettingsTellTheMembersStateAndSignOutAsksFirst) {
    std::vector<std::string> alerts;
    // Stands in for the host's alert and keeps question, name and button texts joined by bars.
    // Nothing is answered here, so the test decides when and how through AlertMgr::OnClick.
    host->setHandler(HostMethods::kShowAlert, [&](const HostBridge::Args& args) {
        alerts.push_back(args[1].asString() + "|" + args[2].asString() + "|" + args[3].asString());
        return HostValue();
    });
    dm->m_userInfo.email = "member@vexo.tw";
    dm->m_userInfo.userprivilege = "10";
    dm->m_userInfo.validtime = "2028-01-02 23:59:59";
    // The frame from SetUp was built before the member's details were set, so a new one is made to
    // show them.
    frame->removeFromParent();
    frame = VexoSceneMain::create();
    scene->addChild(frame);
    runFor(0.5);
    auto* page = dynamic_cast<VexoScenePersonalConfig*>(frame->getContentView(ContentView::PersonalConfig));
    ASSERT_NE(page, nullptr);
    // Collapsed, the member centre names the account, not the sign-in.
    ASSERT_NE(page->getLoginRowTitle(), nullptr);
    EXPECT_EQ(page->getLoginRowTitle()->getString(), "member@vexo.tw");
    // Every member line fits the panel.
    ASSERT_NE(page->getExpiryLabel(), nullptr);
    EXPECT_EQ(page->getExpiryLabel()->getString(), "服務到期日 2028-01-02 23:59:59");
    // The half point allows for rounding in the measured text width.
    EXPECT_LE(page->getExpiryLabel()->getContentSize().width, page->getMemberLineWidth() + 0.5f);

    // Sign-out asks once; "cancel" keeps the member.
    service.answer("account/v1/login/", R"({"resultcode":"0000000","cuid":"guest"})");
    page->buttonMoveCallback(page->getMemberPart(), stage::ControlEvent::TouchDown);
    stage::ControlButton* logout = nullptr;
    // The button is recognised by its background picture, so a renamed picture makes the ASSERT
    // below fail.
    for (stage::ControlButton* b : findAll<stage::ControlButton>(page->getMemberPart()))
        if (b->getBackgroundFileName() == "setting_btnlogout_off.png") logout = b;
    ASSERT_NE(logout, nullptr);
    page->buttonCallback(logout, stage::ControlEvent::TouchUpInside);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], std::string(VexoScenePersonalConfig::kLogOutQuestion) + "|" +
                             VexoScenePersonalConfig::kLogOutAlertName + "|確定,取消");
    // The number is the place in the button list "確定,取消": 0 is OK and 1 is cancel.
    AlertMgr::OnClick(VexoScenePersonalConfig::kLogOutAlertName, 1);
    runFor(0.5);
    // Counted only after half a second of frames, so that a request sent by mistake would have had
    // time to arrive.
    EXPECT_EQ(service.count("account/v1/login/"), 0u);
    EXPECT_TRUE(page->getMemberPart()->isVisible());
    // "OK" signs out and says so, in the colour of success.
    page->buttonCallback(logout, stage::ControlEvent::TouchUpInside);
    ASSERT_EQ(alerts.size(), 2u);
    AlertMgr::OnClick(VexoScenePersonalConfig::kLogOutAlertName, 0);
    // Signing out reaches the service as a login call, which the scripted answer gives the cuid
    // "guest". No call had been made before, so a count of 1 marks the sign-out.
    ASSERT_TRUE(runUntil([&] { return service.count("account/v1/login/") == 1; }));
    runUntilIdle();
    runFor(0.3);
    EXPECT_FALSE(page->getMemberPart()->isVisible());
    EXPECT_EQ(page->getStatusLabel()->getString(), VexoScenePersonalConfig::kLoggedOutMessage);
    EXPECT_EQ(page->getStatusLabel()->getColor(), VexoScenePersonalConfig::kSuccessColor);
    EXPECT_EQ(page->getLoginRowTitle()->getString(), VexoScenePersonalConfig::kSignInTitle);
    // A later answer of the alert does nothing more.
    AlertMgr::OnClick(VexoScenePersonalConfig::kLogOutAlertName, 0);
    runFor(0.3);
    // An alert's answer is used up by its first click. If it were kept, the repeated OK would have
    // sent a second login.
    EXPECT_EQ(service.count("account/v1/login/"), 1u);
}

TEST(MemberScreenTables, ResultCodesIdentitiesAndPromotionRows) {
    // Each row names the function it is meant for, because the same code reads differently by
    // table: "0000000" is silent for a login but has a text for a registration, and "03" has a
    // text for a login and none for a registration. Codes a message table does not know give an
    // empty string.
    struct Message {
        std::string (*table)(const std::string&);
        const char* code;
        const char* text;
    } messages[] = {
        {VexoScenePersonalConfig::loginMessage, "0071001", "查無此帳號"},
        {VexoScenePersonalConfig::loginMessage, "0071002", "帳號或密碼錯誤"},
        {VexoScenePersonalConfig::loginMessage, "0071003", "該帳號尚未於註冊信箱進行開通"},
        {VexoScenePersonalConfig::loginMessage, "0071004", "該帳號為黑名單帳號"},
        {VexoScenePersonalConfig::loginMessage, "0070001", "FB帳號與QV既有帳號綁定"},
        {VexoScenePersonalConfig::loginMessage, "0001006", "登入時發生未知錯誤"},
        {VexoScenePersonalConfig::loginMessage, "0001004", "請輸入密碼"},
        {VexoScenePersonalConfig::loginMessage, "03", "限制時間內登入錯誤次數過多"},
        {VexoScenePersonalConfig::loginMessage, "0000000", ""},
        {VexoScenePersonalConfig::loginMessage, "9999999", ""},
        {VexoScenePersonalConfig::registerMessage, "0000000", "註冊成功!\n請至您註冊的信箱收取認證信並開通帳號!"},
        {VexoScenePersonalConfig::registerMessage, "0001005", "密碼格式錯誤"},
        {VexoScenePersonalConfig::registerMessage, "0051001", "註冊帳號不符合E-mail格式(例如缺少@)"},
        {VexoScenePersonalConfig::registerMessage, "0051002", "手機號(IMEI)在資料庫中已有對應到帳密資料"},
        {VexoScenePersonalConfig::registerMessage, "0051003", "該帳號在資料庫中已存在"},
        {VexoScenePersonalConfig::registerMessage, "03", ""},
        {VexoScenePersonalConfig::forgotMessage, "0000000", "請至註冊信箱取得密碼"},
        {VexoScenePersonalConfig::forgotMessage, "0061001", "查無此帳號"},
        {VexoScenePersonalConfig::forgotMessage, "03", "限制時間內查詢次數錯誤"},
        {VexoScenePersonalConfig::forgotMessage, "0071001", ""},
        {VexoScenePersonalConfig::identityText, "10", "身分 付費會員"},
        {VexoScenePersonalConfig::identityText, "09", "身分 付費會員(單次)"},
        {VexoScenePersonalConfig::identityText, "05", "身分 付費會員(已退租)"},
        {VexoScenePersonalConfig::identityText, "02", "身分 服務試用會員"},
        {VexoScenePersonalConfig::identityText, "00", "身分 未申裝"},
        {VexoScenePersonalConfig::identityText, "", "身分"},
    };
    for (const Message& m : messages) EXPECT_EQ(m.table(m.code), m.text) << m.code;

    // The pairs follow (n + 1) / 2 + 1 in whole numbers, two shelves to a row and one row more: 5
    // shelves give 3 + 1 = 4, and no shelves still give 1.
    const int rows[][2] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}};
    for (const auto& r : rows) EXPECT_EQ(ScenePromo::rowCount(r[0]), r[1]) << r[0] << " shelves";
}

}  // namespace
