// Host alerts: the button list the host receives, and the answer posted under the name
// the host gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/platform/AlertMgr.h"
#include "Classes/platform/AlertResult.h"
#include "Classes/platform/FrontNatives.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/NotificationCenter.h"
#include "engine/nodes/Node.h"
#include "unit/platform_fronts/FrontsFixture.h"

using fronts::FrontsTest;

// Adds a node that owns the subscriptions, so that one call can remove them all from the shared
// notification center.
class AlertMgrTest : public FrontsTest {
protected:
    // The handlers capture the tests' local variables by reference, so none may stay registered
    // for a later test to trigger. The pool is drained before the base fixture is torn down, while
    // its bridge is still in place.
    void TearDown() override {
        stage::NotificationCenter::getInstance().removeAllObservers(owner.get());
        stage::AutoreleasePool::getInstance().drain();
        FrontsTest::TearDown();
    }
    // Holds the test's subscriptions.
    stage::RefPtr<stage::Node> owner{stage::Node::create()};
};

// The buttons follow the third text and end at the first nullptr. With no button at all the host
// gets "OK"; an empty button becomes a single space, so "A", "", "B" gives "A, ,B". Null title,
// message and third text arrive as empty strings.
TEST_F(AlertMgrTest, ButtonListAsTheHostReceivesIt) {
    AlertMgr* alerts = AlertMgr::shared();
    EXPECT_EQ(alerts, AlertMgr::shared());
    alerts->showAlert("標題", "訊息", "third", nullptr);
    alerts->showAlert("T", "M", nullptr, "A", "", "B", nullptr);
    alerts->showAlert(nullptr, nullptr, "x", "確定", nullptr);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(showAlert["標題","訊息","third","OK"])",
                           R"(showAlert["T","M","","A, ,B"])",
                           R"(showAlert["","","x","確定"])",
                       }));
    EXPECT_EQ(records.at(0).classPath, "qvlib/AlertMgr");
}

// The joined list holds at most 99 bytes. Sixty a's and a comma take 61, which leaves room for 38
// of the 60 b's. After 97 x's a three-byte character would end at 100, so it is left out whole and
// 97 bytes remain.
TEST_F(AlertMgrTest, OverlongButtonListIsCutBetweenCharacters) {
    struct Case {
        std::vector<std::string> buttons;
        std::string list;
    };
    const Case cases[] = {
        {{}, "OK"},
        {{""}, " "},
        {{"", ""}, " , "},
        {{std::string(99, 'a')}, std::string(99, 'a')},
        {{std::string(60, 'a'), std::string(60, 'b')}, std::string(60, 'a') + "," + std::string(38, 'b')},
        // 33 three-byte characters are 99 bytes; a 34th does not fit in part.
        {{std::string(33 * 3, 'x'), "確"}, std::string(99, 'x')},
        {{std::string(97, 'x') + "確"}, std::string(97, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(AlertMgr::buttonList(c.buttons), c.list) << c.list;
}

// With the handlers cleared the call has no effect, but it is still recorded, and lines() marks it
// as missing.
TEST_F(AlertMgrTest, HostWithoutAlertsTakesNothing) {
    host->clear();
    AlertMgr::shared()->showAlert("T", "M", nullptr, "OK", nullptr);
    EXPECT_EQ(lines(), std::vector<std::string>{R"(showAlert["T","M","","OK"] missing)"});
}

TEST_F(AlertMgrTest, AnswerIsPostedUnderTheHostsNameWithTheButton) {
    std::vector<std::pair<std::string, int>> answers;
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(owner.get(), "alert_logout", [&](stage::Ref* object) {
        auto* result = dynamic_cast<AlertResult*>(object);
        // A failed assertion here leaves just the lambda, not the test; the answers would then be
        // missing from the comparison below.
        ASSERT_NE(result, nullptr);
        answers.emplace_back(result->getName(), result->getButtonIndex());
        // An observer may leave while it is being told.
        center.removeObserver(owner.get(), "alert_logout");
    });
    // The first answer has no observer under its name, the second is delivered, and the third
    // comes after the observer has removed itself. So one answer is received, although all three
    // entries are reported.
    FrontNatives::alertOnClick("alert_other", 0);
    FrontNatives::alertOnClick("alert_logout", 1);
    FrontNatives::alertOnClick("alert_logout", 2);
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, int>>{{"alert_logout", 1}}));
    EXPECT_EQ(lines(), (std::vector<std::string>{R"(OnClick["alert_other",0])", R"(OnClick["alert_logout",1])",
                                                 R"(OnClick["alert_logout",2])"}));
    EXPECT_EQ(records.at(0).direction, HostCallRecord::Direction::ToNative);
}

TEST_F(AlertMgrTest, ResultKeptByAnObserverOutlivesTheDelivery) {
    stage::RefPtr<AlertResult> kept;
    stage::NotificationCenter::getInstance().addObserver(owner.get(), "alert_keep", [&](stage::Ref* object) {
        // The object is lent for the duration of the callback; keeping it afterwards takes a
        // reference of one's own, as kept does here.
        kept.reset(dynamic_cast<AlertResult*>(object));
    });
    {
        // The name goes out of scope before the result is read, so the result must hold its own
        // copy of the text.
        std::string name = "alert_keep";
        AlertMgr::OnClick(name, -1);
    }
    // Drained first, so that a reference still waiting in the pool cannot be what keeps the result
    // alive for the checks below.
    stage::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->getName(), "alert_keep");
    EXPECT_EQ(kept->getButtonIndex(), -1);
}
