// Analytics: each manager operation and each Webtrends function is one host call with
// the exact descriptor and the arguments in the host's order.

#include <gtest/gtest.h>

#include <functional>

#include "Classes/platform/GAIManager.h"
#include "Classes/platform/GAITrackEvent.h"
#include "Classes/platform/GAITrackException.h"
#include "Classes/platform/WebtrendsJNI.h"
#include "unit/platform_fronts/FrontsFixture.h"

using fronts::FrontsTest;

// The manager is a plain member, so each test gets a new one, and the calls are observed through
// the fixture's records.
class AnalyticsTest : public FrontsTest {
protected:
    GAIManager manager;
};

// Each row compares the complete list of host calls, so an extra call fails just as a wrong
// argument does. Setting the session timeout is the one operation here that must not reach the
// host, which its empty expected text stands for.
TEST_F(AnalyticsTest, EveryOperationIsOneHostCallInTheHostsArgumentOrder) {
    struct Case {
        std::function<void(GAIManager&)> call;
        std::string expected;  // "" for no host call
    };
    const Case cases[] = {
        {[](GAIManager& m) { m.AddTrackEvent("UA-1", "播放", "tap", "ch1", 7); },
         R"(GAISendEvent["UA-1","播放","tap","ch1",7])"},
        {[](GAIManager& m) { m.AddTrackView("UA-1", "SceneStation"); }, R"(GAISendView["UA-1","SceneStation"])"},
        {[](GAIManager& m) { m.AddTrackTiming("UA-1", "load", 1500, "epg", "day"); },
         R"(GAISendTiming["UA-1","load",1500,"epg","day"])"},
        // The host takes the description before the flag.
        {[](GAIManager& m) { m.AddTrackException("UA-1", true, "boom"); }, R"(GAISendException["UA-1","boom",true])"},
        {[](GAIManager& m) { m.SetSessionStart("UA-1", false); }, R"(GAISendSessionStart["UA-1",false])"},
        {[](GAIManager& m) { m.SetSessionTimeout("UA-1", 30); }, ""},
    };
    for (const Case& c : cases) {
        // Without this, the calls of earlier rows would add to the list and break the comparison
        // with a single line.
        records.clear();
        c.call(manager);
        if (c.expected.empty()) {
            EXPECT_TRUE(records.empty());
        } else {
            EXPECT_EQ(lines(), std::vector<std::string>{c.expected});
        }
    }
}

// The texts differ from one another, so two swapped arguments would show. The empty one in the
// middle must stay in its place and not be skipped, or the texts after it would shift.
TEST_F(AnalyticsTest, WebtrendsTextsPassUnchanged) {
    WebtrendsOnScreenViewJNI("a", "", "畫面");
    WebtrendsOnButtonClickJNI("1", "2", "3", "4", "5", "6");
    WebtrendsOnMemberDataJNI("m1", "m2", "m3", "m4", "m5", "m6", "m7");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(WebtrendsOnScreenView["a","","畫面"])",
                           R"(WebtrendsOnButtonClick["1","2","3","4","5","6"])",
                           R"(WebtrendsOnMemberData["m1","m2","m3","m4","m5","m6","m7"])",
                       }));
    // Holds for all three functions: they go to the application's JNIObject class.
    for (const HostCallRecord& r : records) EXPECT_EQ(r.classPath, "com/quorvane/vexo_kelm_app/JNIObject");
}

// Send() answers true whether or not the host has the method, so its result says nothing about
// delivery. The records show that both calls were tried and found missing. The exception's
// description again precedes its flag, although the constructor takes them the other way round.
TEST_F(AnalyticsTest, EventsSendTrueEvenWithoutTheHostMethod) {
    host->clear();
    EXPECT_TRUE(GAITrackEvent("UA-2", "c", "a", "l", 1).Send());
    EXPECT_TRUE(GAITrackException("UA-2", false, "d").Send());
    EXPECT_EQ(lines(), (std::vector<std::string>{R"(GAISendEvent["UA-2","c","a","l",1] missing)",
                                                 R"(GAISendException["UA-2","d",false] missing)"}));
}
