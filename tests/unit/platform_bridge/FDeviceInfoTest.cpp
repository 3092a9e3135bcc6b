/*
 * Checks which host answers FDeviceInfo keeps and which questions DeviceMgr repeats. Tests install
 * handlers on the in-process bridge, change the answers between calls, and then count the recorded
 * calls to tell a kept value from a fresh one. What FDeviceInfo keeps outlives a single test, so
 * its fixture resets it before and after each one.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "Classes/platform/DeviceMgr.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"

namespace {

class FDeviceInfoTest : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        FDeviceInfo::ResetForTests();
    }
    void TearDown() override {
        FDeviceInfo::ResetForTests();
        BridgeFixture::TearDown();
    }

    // A host text query whose answer the test changes between calls.
    void answerText(const HostMethod& method, const std::string* answer) {
        // The handler keeps the pointer and reads the text at each call, so the string must live
        // as long as the handler may be called.
        host->setHandler(method, [answer](const HostBridge::Args&) { return HostValue(*answer); });
    }
};

TEST_F(FDeviceInfoTest, TextAnswersAreAskedAgainUntilNotEmptyThenNeverAgain) {
    struct Query {
        const HostMethod& method;
        const std::string& (*get)();
    };
    const Query queries[] = {
        {HostMethods::kDeviceMacAddress, &FDeviceInfo::GetMacAddress},
        {HostMethods::kDeviceAppVersion, &FDeviceInfo::GetAppVersion},
    };
    for (const Query& q : queries) {
        std::string answer;
        answerText(q.method, &answer);
        // The two queries share one record list; clearing it starts the count afresh for each.
        records.clear();

        EXPECT_EQ(q.get(), "") << q.method.name;
        EXPECT_EQ(q.get(), "") << q.method.name;
        EXPECT_EQ(callsOf(q.method.name).size(), 2u) << q.method.name;

        answer = "00:11:22:33:44:55";
        EXPECT_EQ(q.get(), "00:11:22:33:44:55") << q.method.name;
        answer = "later";
        EXPECT_EQ(q.get(), "00:11:22:33:44:55") << q.method.name;
        // Two calls met empty text and the third brought the address. The fourth get made no call,
        // which is why "later" never shows.
        EXPECT_EQ(callsOf(q.method.name).size(), 3u) << q.method.name;
    }
}

// No handler is installed here. The call is still recorded, with `found` false, and the empty
// result is not kept, so the second GetMacAddress asks again.
TEST_F(FDeviceInfoTest, MissingTextQueriesGiveEmptyTextAndAreAskedAgain) {
    EXPECT_EQ(FDeviceInfo::GetMacAddress(), "");
    EXPECT_EQ(FDeviceInfo::GetAppVersion(), "");
    EXPECT_EQ(FDeviceInfo::GetMacAddress(), "");
    EXPECT_EQ(callsOf("deviceMacAddress").size(), 2u);
    EXPECT_FALSE(callsOf("deviceMacAddress")[0].found);
}

TEST_F(FDeviceInfoTest, TabletAnswerIsFixedForTheProcess) {
    bool tablet = true;
    host->setHandler(HostMethods::kDeviceTablet, [&](const HostBridge::Args&) { return HostValue(tablet); });
    EXPECT_TRUE(FDeviceInfo::IsTablet());
    // The handler would now answer false, so a repeated question would show in the result as well
    // as in the count.
    tablet = false;
    EXPECT_TRUE(FDeviceInfo::IsTablet());
    EXPECT_EQ(FDeviceInfo::GetDeviceName(), "Android Tablet");
    EXPECT_EQ(callsOf("deviceTablet").size(), 1u);
}

TEST_F(FDeviceInfoTest, WithoutTheTabletQueryTheDeviceIsAPhone) {
    std::vector<bool> agentAskedFor;
    host->setHandler(HostMethods::kDeviceUserAgent, [&](const HostBridge::Args& args) {
        // The first argument tells the host which kind of device to describe: true for a tablet,
        // false for a phone.
        agentAskedFor.push_back(args[0].asBool());
        return HostValue(args[0].asBool() ? "Tablet UA" : "Phone UA");
    });
    EXPECT_FALSE(FDeviceInfo::IsTablet());
    EXPECT_EQ(FDeviceInfo::GetDeviceName(), "Android Phone");
    EXPECT_EQ(FDeviceInfo::GetUserAgent(), "Phone UA");
    // Comparing the whole list checks two things at once: the host was asked one time, and with
    // false.
    EXPECT_EQ(agentAskedFor, std::vector<bool>{false});

    // A missing method is asked once too: a host that gains it later changes nothing.
    host->setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(true); });
    EXPECT_FALSE(FDeviceInfo::IsTablet());
    ASSERT_EQ(callsOf("deviceTablet").size(), 1u);
    EXPECT_FALSE(callsOf("deviceTablet")[0].found);
}

TEST_F(FDeviceInfoTest, UserAgentFollowsTheTabletAnswerAndIsKeptOnceNotEmpty) {
    host->setHandler(HostMethods::kDeviceTablet, [](const HostBridge::Args&) { return HostValue(true); });
    std::string answer;
    host->setHandler(HostMethods::kDeviceUserAgent, [&](const HostBridge::Args& args) {
        // The two kinds get different texts, so a call with the wrong flag could not pass
        // unnoticed.
        return HostValue(args[0].asBool() ? answer : "wrong device kind");
    });
    EXPECT_EQ(FDeviceInfo::GetUserAgent(), "");
    answer = "VexoTV/2.1 (tablet) \xF0\x9F\x93\xBA";
    const std::string& agent = FDeviceInfo::GetUserAgent();
    EXPECT_EQ(agent, "VexoTV/2.1 (tablet) \xF0\x9F\x93\xBA");
    answer = "changed";
    // Comparing addresses shows that later calls return the same stored string, so a reference
    // taken earlier still refers to it.
    EXPECT_EQ(&FDeviceInfo::GetUserAgent(), &agent);
    EXPECT_EQ(FDeviceInfo::GetUserAgent(), "VexoTV/2.1 (tablet) \xF0\x9F\x93\xBA");
    // One call gave empty text and one gave the agent; the later gets were served from the kept
    // string.
    EXPECT_EQ(callsOf("deviceUserAgent").size(), 2u);
    EXPECT_EQ(callsOf("deviceTablet").size(), 1u);
    // In JNI notation this is a method that takes one boolean and returns a String.
    EXPECT_EQ(callsOf("deviceUserAgent")[0].signature, "(Z)Ljava/lang/String;");
}

using DeviceMgrTest = BridgeFixture;

// A missing name is nullopt and a missing build number is -1, which keeps both apart from the real
// answers "" and 0.
TEST_F(DeviceMgrTest, FallbacksWhenTheHostHasNoVersionQueries) {
    EXPECT_EQ(DeviceMgr::getReleaseVer(), std::nullopt);
    EXPECT_EQ(DeviceMgr::getBuildVer(), -1);
}

TEST_F(DeviceMgrTest, AsksTheHostOnEveryCall) {
    std::string name = "2.1.0";
    int build = 35;
    host->setHandler(HostMethods::kGetReleaseVer, [&](const HostBridge::Args&) { return HostValue(name); });
    host->setHandler(HostMethods::kGetBuildVer, [&](const HostBridge::Args&) { return HostValue(build); });
    EXPECT_EQ(DeviceMgr::getReleaseVer(), std::optional<std::string>("2.1.0"));
    EXPECT_EQ(DeviceMgr::getBuildVer(), 35);
    name = "";
    build = 0;
    // An empty name is an answer, not a missing method.
    EXPECT_EQ(DeviceMgr::getReleaseVer(), std::optional<std::string>(""));
    EXPECT_EQ(DeviceMgr::getBuildVer(), 0);
    // Two rounds of name and build make four calls, recorded in the order asked, so record 0 is a
    // name query and record 1 a build query. A kept answer would have left fewer.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].classPath, "qvlib/DeviceDelegate");
    EXPECT_EQ(records[0].signature, "()Ljava/lang/String;");
    EXPECT_EQ(records[1].signature, "()I");
}

}  // namespace
