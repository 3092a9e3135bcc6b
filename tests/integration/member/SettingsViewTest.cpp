// The personal settings page against the demo service: signing in and out, the result-code
// messages, the remembered member, the accordion and the tap suppression of its list.

#include <algorithm>

#include "Classes/data/SettingsKeys.h"
#include "integration/member/MemberSession.h"

namespace membertest {
namespace {

// Drives the settings page in the simulator and checks both ends of an action: what the page shows
// and which requests the service logged. A test opens the page with openSettings(), opens the
// sign-in panel, then types, taps and waits until the expected button or text appears. Starting
// the app can sign in too, so sign-ins are mostly compared with a count taken just before the
// step. Stored values are read after sim.finish(), once the app has ended.
constexpr const char* kLoginPath = "/account/v1/login/";
constexpr const char* kAuthTokenPath = "/content/application/getauthtoken";
constexpr const char* kRegisterPath = "/account/v1/account/create";
constexpr const char* kForgotPath = "/account/v1/account/forgotpassword";
constexpr const char* kLoginButton = "setting_btnlogin_off.png";
constexpr const char* kRegisterButton = "setting_btnregister_off.png";
constexpr const char* kForgotButton = "setting_btnforget_off.png";
constexpr const char* kLogoutButton = "setting_btnlogout_off.png";

// The lookups below query the page anew at each call and return a copy of what was there. Call
// them again after a tap or typing, as an earlier result keeps the old state and position.
class SettingsViewTest : public MemberScreensTest {
protected:
    // Starts and opens the settings page of the personal area.
    void openSettings() {
        // A service that already has a port is kept, so a test may start one with its own options
        // first. A fatal failure in here only leaves this function, which is why callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        if (!service.port()) {
            ASSERT_NO_FATAL_FAILURE(startService());
        }
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(openSettingsPage());
    }
    Json::Value page() { return settingsPage(); }
    Json::Value rowButton(const std::string& picture, int nth = 0) { return settingsRow(picture, nth); }
    Json::Value button(const std::string& picture) { return settingsButton(picture); }
    std::vector<Json::Value> fields() { return settingsFields(); }
    // The user agent the app sends, as the service logged it.
    std::string loggedUserAgent() {
        // The first logged sign-in with both markers decides. 11 is the length of "&useragent=":
        // in "&useragent=ABC&account=" the markers are at 0 and 14, so 14 - 0 - 11 = 3 characters
        // are taken from 11 on. With no such request the result is "", which the caller has to
        // check.
        for (const std::string& r : requestsTo(kLoginPath)) {
            const std::size_t at = r.find("&useragent="), end = r.find("&account=");
            if (at != std::string::npos && end != std::string::npos) return r.substr(at + 11, end - at - 11);
        }
        return "";
    }
    // Sign-ins the service logged for `account`, which travels percent-encoded.
    std::size_t signInsOf(std::string account) {
        // The search resumes at the replaced spot, and "%40" holds no '@', so the loop ends. Only
        // '@' is encoded here; an account with another character that needs encoding would not be
        // found.
        for (std::size_t at = account.find('@'); at != std::string::npos; at = account.find('@', at))
            account.replace(at, 1, "%40");
        std::size_t n = 0;
        // The closing '&' makes the whole account match, not just its beginning. An empty account
        // looks for "&account=&", which counts the guest sign-ins.
        for (const std::string& r : requestsTo(kLoginPath))
            if (r.find("&account=" + account + "&") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SettingsViewTest, SigningInSendsTheRequestRemembersTheMemberSealedAndJoinsTheMemberGroup) {
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(shot("settings-guest"));
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    ASSERT_NO_FATAL_FAILURE(shot("sign-in-panel"));
    // The account box shows its text in clear; the password only as bullets.
    ASSERT_NO_FATAL_FAILURE(typeInto(0, "member@vexo.tw"));
    ASSERT_NO_FATAL_FAILURE(typeInto(1, "vexo1234"));
    EXPECT_TRUE(hasShownText(page(), "member@vexo.tw"));
    EXPECT_FALSE(hasShownText(page(), "vexo1234"));
    ASSERT_NO_FATAL_FAILURE(tapNode(button(kLoginButton), 0.2));
    // The sign-out button shows that the member part is up; the loading layer may outlast it, so
    // its end is awaited separately before the picture is taken.
    ASSERT_TRUE(until([&] { return shown(button(kLogoutButton)); })) << sim.output();
    ASSERT_TRUE(until([&] { return firstOf(sim.tree(), "CCLayerLoading").isNull(); }));
    ASSERT_NO_FATAL_FAILURE(shot("member-summary"));

    // The test does not know the agent text beforehand, so it is taken from the log and put into
    // the expected line. Everything else in that line, including the order of the parameters and
    // the masked password, is compared exactly.
    const std::string ua = loggedUserAgent();
    ASSERT_FALSE(ua.empty());
    const std::vector<std::string> logins = requestsTo(kLoginPath);
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins.back(), std::string(kLoginPath) + "?&servicecode=vexo&useragent=" + ua +
                                 "&account=member%40vexo.tw&password=***");
    const std::vector<std::string> auth = requestsTo(kAuthTokenPath);
    ASSERT_FALSE(auth.empty());
    EXPECT_NE(auth.back().find("usercode=cu000101"), std::string::npos) << auth.back();
    EXPECT_TRUE(hasShownText(page(), "帳號 member@vexo.tw"));
    EXPECT_TRUE(hasShownText(page(), "身分 付費會員"));
    EXPECT_FALSE(shown(button(kLoginButton)));
    EXPECT_EQ(sim.finish(), 0) << sim.output();

    EXPECT_EQ(storedValue(SettingsKeys::kPushGroup), "member");
    EXPECT_EQ(storedValue(SettingsKeys::kPushOpt), "cu000101");
    EXPECT_EQ(storedValue(SettingsKeys::kVexoAccount), "member@vexo.tw");
    const std::string sealed = storedValue(SettingsKeys::kVexoPW);
    EXPECT_FALSE(sealed.empty());
    // No run of five bytes of the password is in the settings file ("vexo" alone is in
    // the account name).
    const std::string password = "vexo1234", file = storeText();
    // An empty text would let the loop below pass without having looked at anything.
    ASSERT_FALSE(file.empty());
    // Eight characters give four runs: "vexo1", "exo12", "xo123" and "o1234".
    for (std::size_t i = 0; i + 5 <= password.size(); ++i)
        EXPECT_EQ(file.find(password.substr(i, 5)), std::string::npos) << password.substr(i, 5);

    // The next start signs in as that member, and the page shows the member part.
    const std::size_t before = signInsOf("member@vexo.tw"), guests = signInsOf("");
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_GT(signInsOf("member@vexo.tw"), before);
    EXPECT_EQ(signInsOf(""), guests) << "no guest sign-in on the way";
    ASSERT_NO_FATAL_FAILURE(openArea("icon_4-off.png"));
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    EXPECT_TRUE(shown(button(kLogoutButton)));
    EXPECT_TRUE(hasShownText(page(), "帳號 member@vexo.tw"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
}

TEST_F(SettingsViewTest, EveryResultCodeShowsItsMessageAndEmptyFieldsSendNothing) {
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    // Sign-ins made while the app started are already in the log, so the empty tries are measured
    // against this number instead of zero.
    const std::size_t signIns = requestsTo(kLoginPath).size();
    ASSERT_NO_FATAL_FAILURE(submit("", ""));
    EXPECT_TRUE(hasShownText(page(), "請輸入帳號"));
    ASSERT_NO_FATAL_FAILURE(submit("member@vexo.tw", ""));
    EXPECT_TRUE(hasShownText(page(), "請輸入密碼"));
    // The account from the last try is still in its box, so the register button meets the same
    // empty password. That text is also why box 0 is erased before the table starts.
    ASSERT_NO_FATAL_FAILURE(tapNode(button(kRegisterButton)));
    EXPECT_TRUE(hasShownText(page(), "請輸入密碼"));
    EXPECT_EQ(requestsTo(kLoginPath).size(), signIns) << "an empty field sends nothing";
    EXPECT_TRUE(requestsTo(kRegisterPath).empty());
    ASSERT_NO_FATAL_FAILURE(erase(0));

    // Each answer replaces the line; both boxes are erased between tries.
    struct Case {
        const char* account;
        const char* password;
        // The picture of the button to tap, as button() looks it up.
        const char* action;
        const char* message;
    } cases[] = {
        {"nobody@vexo.tw", "whatever1", kLoginButton, "查無此帳號"},
        {"member@vexo.tw", "wrong1234", kLoginButton, "帳號或密碼錯誤"},
        {"pending@vexo.tw", "pending1234", kLoginButton, "該帳號尚未於註冊信箱進行開通"},
        {"blocked@vexo.tw", "blocked1234", kLoginButton, "該帳號為黑名單帳號"},
        {"facebook@vexo.tw", "fbbind1234", kLoginButton, "FB帳號與QV既有帳號綁定"},
        {"broken@vexo.tw", "broken1234", kLoginButton, "登入時發生未知錯誤"},
        {"not-an-email", "abc12345", kRegisterButton, "註冊帳號不符合E-mail格式(例如缺少@)"},
        {"new@vexo.tw", "abc", kRegisterButton, "密碼格式錯誤"},
        {"imei@vexo.tw", "abc12345", kRegisterButton, "手機號(IMEI)在資料庫中已有對應到帳密資料"},
        {"member@vexo.tw", "abc12345", kRegisterButton, "該帳號在資料庫中已存在"},
        {"new@vexo.tw", "abc12345", kRegisterButton, "註冊成功!\n請至您註冊的信箱收取認證信並開通帳號!"},
        {"new@vexo.tw", "abc12345", kLoginButton, "該帳號尚未於註冊信箱進行開通"},
        {"nobody@vexo.tw", "x", kForgotButton, "查無此帳號"},
        {"trial@vexo.tw", "x", kForgotButton, "請至註冊信箱取得密碼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.action);
        const std::vector<Json::Value> boxes = fields();
        // The indexes used below need both boxes to be there.
        ASSERT_EQ(boxes.size(), 2u);
        ASSERT_NO_FATAL_FAILURE(tapNode(boxes[0], 0.1));
        ASSERT_TRUE(sim.run("type " + std::string(c.account) + "\nwait 0.1"));
        // The boxes are looked up again because the first tap and the typing may have changed the
        // page since the copy was made.
        ASSERT_NO_FATAL_FAILURE(tapNode(fields()[1], 0.1));
        ASSERT_TRUE(sim.run("type " + std::string(c.password) + "\nwait 0.1"));
        ASSERT_NO_FATAL_FAILURE(tapNode(button(c.action), 0.2));
        ASSERT_TRUE(until([&] { return hasShownText(page(), c.message); })) << sim.output();
        ASSERT_TRUE(sim.run("wait 0.3"));
        // Typing adds to what a box holds, so both have to be empty before the next row.
        for (std::size_t f = 0; f < 2; ++f) ASSERT_NO_FATAL_FAILURE(erase(f));
    }
    // The new account can sign in once its e-mail link was followed.
    ASSERT_TRUE(admin("/admin/verify?account=new@vexo.tw"));
    ASSERT_NO_FATAL_FAILURE(submit("new@vexo.tw", "abc12345"));
    EXPECT_TRUE(shown(button(kLogoutButton)));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // Both forgotten-password rows reach the service, the one for an unknown account included.
    EXPECT_EQ(requestsTo(kForgotPath).size(), 2u);
}

TEST_F(SettingsViewTest, ADragOverARowDoesNotOpenItAndOnePanelIsOpenAtATime) {
    ASSERT_NO_FATAL_FAILURE(openSettings());
    const Json::Value row = rowButton("setting_frame_single.png");
    const Point from = centreOf(row);
    ASSERT_NO_FATAL_FAILURE(drag(from, {from.x, from.y + 120}, 0.5, 12));
    EXPECT_FALSE(loginPanelOpen()) << "the drag scrolled the list; the row stays shut";
    // The list went back to the top by itself; a plain tap opens the row.
    ASSERT_TRUE(sim.run("wait 1"));
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    // The service description closes the sign-in panel first.
    ASSERT_NO_FATAL_FAILURE(tapNode(rowButton("setting_frame_top.png")));
    ASSERT_NO_FATAL_FAILURE(shot("service-notice"));
    EXPECT_FALSE(loginPanelOpen());
    EXPECT_TRUE(shown(rowButton("setting_frame_single.png")));
    // An open notice has this picture as its top bar. Counting only the shown ones proves that a
    // single notice is open.
    const std::vector<Json::Value> tops = [&] {
        std::vector<Json::Value> out;
        for (const Json::Value& b : ofClass(page(), "ControlButton"))
            if (b["image"] == "setting_combineframe_top.png" && shown(b)) out.push_back(b);
        return out;
    }();
    ASSERT_EQ(tops.size(), 1u);
    // The customer centre closes the service description; its top bar closes it too.
    ASSERT_NO_FATAL_FAILURE(tapNode(rowButton("setting_frame_bottom.png")));
    ASSERT_NO_FATAL_FAILURE(shot("customer-notice"));
    EXPECT_TRUE(hasShownText(page(), "客服中心"));
    EXPECT_TRUE(shown(rowButton("setting_frame_top.png")));
    ASSERT_NO_FATAL_FAILURE(tapNode(rowButton("setting_combineframe_top.png")));
    // The closed row's own picture is back and no open top bar is left, so the tap closed the
    // notice without opening another.
    EXPECT_TRUE(shown(rowButton("setting_frame_bottom.png")));
    EXPECT_TRUE(rowButton("setting_combineframe_top.png").isNull());

    // The switch flips its picture; the fan-page row calls the host.
    ASSERT_NO_FATAL_FAILURE(tapNode(button("setting_btn_on.png")));
    EXPECT_TRUE(shown(button("setting_btn_off.png")));
    // The index starts at 0, so 2 is the third row with this frame.
    ASSERT_NO_FATAL_FAILURE(tapNode(rowButton("setting_frame_single.png", 2)));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    EXPECT_EQ(hostCalls("doFansFaceBook").size(), 1u);
}

TEST_F(SettingsViewTest, SigningOutSignsInAsGuestEmptiesTheStoredTextsAndShowsTheGuestPart) {
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    ASSERT_NO_FATAL_FAILURE(submit("trial@vexo.tw", "trial1234"));
    ASSERT_TRUE(shown(button(kLogoutButton)));
    // Taken after the member signed in, so that only the sign-out can add to it.
    const std::size_t guests = signInsOf("");
    ASSERT_NO_FATAL_FAILURE(tapNode(button(kLogoutButton), 0.2));
    // It asks first, in the host's alert; nothing is sent before the answer.
    EXPECT_EQ(signInsOf(""), guests);
    // Answer 0 confirms the sign-out. The app then signs in with an empty account, and the count
    // has to grow by exactly one.
    ASSERT_TRUE(sim.run("alert-answer 0\nwait 0.2")) << sim.output();
    ASSERT_TRUE(until([&] { return shown(button(kLoginButton)); })) << sim.output();
    EXPECT_TRUE(hasShownText(page(), "已登出"));
    EXPECT_EQ(signInsOf(""), guests + 1);
    EXPECT_NE(requestsTo(kLoginPath).back().find("&account=&password="), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(shot("signed-out"));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // Signing out has to clear both values, or the next start would sign in as this member again.
    EXPECT_EQ(storedValue(SettingsKeys::kVexoAccount), "");
    EXPECT_EQ(storedValue(SettingsKeys::kVexoPW), "");
}

TEST_F(SettingsViewTest, ATransferThatFailsIsToldAndASecondTapWhileOneIsOutSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(openSettings());
    ASSERT_NO_FATAL_FAILURE(openLoginPanel());
    // Sign-in answers are HTTP 500 for a while.
    ASSERT_TRUE(admin("/admin/fault?http500=v1/login"));
    ASSERT_NO_FATAL_FAILURE(submit("member@vexo.tw", "vexo1234"));
    EXPECT_TRUE(hasShownText(page(), "網路連線失敗，請稍後再試"));
    EXPECT_TRUE(shown(button(kLoginButton)));
    ASSERT_TRUE(admin("/admin/fault?http500=off&latency=1500"));
    // Two taps on sign in while the first answer is on its way: one request.
    const std::size_t before = signInsOf("member@vexo.tw");
    ASSERT_NO_FATAL_FAILURE(tapNode(button(kLoginButton), 0.05));
    // The delay holds back the first answer, so this tap arrives while that request is still out.
    ASSERT_NO_FATAL_FAILURE(tap(centreOf(button(kLoginButton)), 0.05));
    ASSERT_TRUE(until([&] { return shown(button(kLogoutButton)); })) << sim.output();
    ASSERT_TRUE(until([&] { return firstOf(sim.tree(), "CCLayerLoading").isNull(); }));
    EXPECT_EQ(signInsOf("member@vexo.tw"), before + 1);
    // A sign-out whose answer fails keeps the member and says so.
    ASSERT_TRUE(admin("/admin/fault?latency=off&http500=v1/login"));
    ASSERT_NO_FATAL_FAILURE(tapNode(button(kLogoutButton), 0.2));
    ASSERT_TRUE(sim.run("alert-answer 0\nwait 0.2")) << sim.output();
    ASSERT_TRUE(until([&] { return hasShownText(page(), "網路連線失敗，請稍後再試"); })) << sim.output();
    EXPECT_TRUE(shown(button(kLogoutButton)));
    EXPECT_EQ(sim.finish(), 0) << sim.output();
    // Unlike a completed sign-out, a failed one leaves the stored account in place.
    EXPECT_EQ(storedValue(SettingsKeys::kVexoAccount), "member@vexo.tw");
}

}  // namespace
}  // namespace membertest
