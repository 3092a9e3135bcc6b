/*
 * Checks the native entry points from both sides: what each one reports to the bridge's observer
 * and what it then asks of the engine. The reports gather in the fixture's records, the engine
 * calls in the fake engine's list. One test runs a table of entries and compares both lists after
 * each call. The other looks at where the answer of keyDown comes from.
 */
#include <gtest/gtest.h>

#include <functional>

#include "BridgeFixture.h"
#include "Classes/platform/HostNatives.h"
#include "FakeEngine.h"

namespace {

class HostNativesTest : public BridgeFixture {
protected:
    // The fake engine's list and flag are globals, so what an earlier test left there must go
    // before each test.
    void SetUp() override {
        BridgeFixture::SetUp();
        fake_engine::calls().clear();
        fake_engine::keyTaken = false;
    }
};

// One row of the table: the call to make, the report expected for it (method, JNI signature,
// arguments) and the one line the fake engine should then hold.
struct Entry {
    std::function<void()> call;
    const char* method;
    const char* signature;
    HostBridge::Args args;
    const char* engineCall;
};

TEST_F(HostNativesTest, EveryEntryIsReportedThenForwarded) {
    // For keys, the reported argument is the host's code, while the engine call carries the
    // engine's own number: 19 is reported and arrives as "key 3". Codes 23 and 66 both arrive as
    // key 7, and 0x1003D, which is 61 for Tab plus 0x10000, arrives as key 9.
    const Entry entries[] = {
        {[] { HostNatives::init(640, 1136); }, "nativeInit", "(II)V", {640, 1136}, "init 640 1136"},
        {[] { HostNatives::stepFrame(0.5f); }, "nativeStepFrame", "(F)V", {0.5f}, "frame 0.5"},
        {[] { HostNatives::touchBegan(1, 10.0f, 20.5f); }, "nativeTouchBegan", "(IFF)V", {1, 10.0f, 20.5f},
         "began 1 10 20.5"},
        {[] { HostNatives::touchMoved(1, 11.0f, 21.0f); }, "nativeTouchMoved", "(IFF)V", {1, 11.0f, 21.0f},
         "moved 1 11 21"},
        {[] { HostNatives::touchEnded(1, 12.0f, 22.0f); }, "nativeTouchEnded", "(IFF)V", {1, 12.0f, 22.0f},
         "ended 1 12 22"},
        {[] { HostNatives::touchCancelled(2, 0.0f, 0.0f); }, "nativeTouchCancelled", "(IFF)V", {2, 0.0f, 0.0f},
         "cancelled 2 0 0"},
        {[] { HostNatives::keyDown(HostNatives::kKeyBack); }, "nativeKeyDown", "(I)Z", {1}, "key 1"},
        {[] { HostNatives::keyDown(HostNatives::kKeyMenu); }, "nativeKeyDown", "(I)Z", {2}, "key 2"},
        {[] { HostNatives::keyDown(HostNatives::kKeyDpadUp); }, "nativeKeyDown", "(I)Z", {19}, "key 3"},
        {[] { HostNatives::keyDown(HostNatives::kKeyDpadDown); }, "nativeKeyDown", "(I)Z", {20}, "key 4"},
        {[] { HostNatives::keyDown(HostNatives::kKeyDpadLeft); }, "nativeKeyDown", "(I)Z", {21}, "key 5"},
        {[] { HostNatives::keyDown(HostNatives::kKeyDpadRight); }, "nativeKeyDown", "(I)Z", {22}, "key 6"},
        {[] { HostNatives::keyDown(HostNatives::kKeyDpadCenter); }, "nativeKeyDown", "(I)Z", {23}, "key 7"},
        {[] { HostNatives::keyDown(HostNatives::kKeyEnter); }, "nativeKeyDown", "(I)Z", {66}, "key 7"},
        {[] { HostNatives::keyDown(HostNatives::kKeyTab); }, "nativeKeyDown", "(I)Z", {61}, "key 8"},
        {[] { HostNatives::keyDown(HostNatives::kKeyShiftTab); }, "nativeKeyDown", "(I)Z", {0x1003D}, "key 9"},
        {[] { EXPECT_EQ(HostNatives::focusLabel(), "focused"); }, "nativeFocusLabel", "()Ljava/lang/String;", {},
         "label"},
        {[] { HostNatives::onPause(); }, "nativeOnPause", "()V", {}, "pause"},
        {[] { HostNatives::onResume(); }, "nativeOnResume", "()V", {}, "resume"},
    };
    for (const Entry& e : entries) {
        records.clear();
        // Must be empty before the call, since the observer takes any line found here as a call
        // made ahead of its report.
        fake_engine::calls().clear();
        // The report comes first, so a log shows the entry before the host calls it causes.
        HostBridge::setObserver([this](const HostCallRecord& r) {
            records.push_back(r);
            EXPECT_TRUE(fake_engine::calls().empty()) << r.method;
        });
        e.call();
        // Stops the test here when nothing was reported, before records[0] is read.
        ASSERT_EQ(records.size(), 1u) << e.method;
        EXPECT_EQ(records[0].direction, HostCallRecord::Direction::ToNative);
        EXPECT_EQ(records[0].classPath, "com/quorvane/stage/StageRenderer");
        EXPECT_EQ(records[0].method, e.method);
        EXPECT_EQ(records[0].signature, e.signature);
        EXPECT_EQ(records[0].args, e.args) << e.method;
        EXPECT_TRUE(records[0].found);
        EXPECT_EQ(fake_engine::calls(), std::vector<std::string>{e.engineCall});
    }
}

TEST_F(HostNativesTest, KeyAnswerComesFromTheEngineAndUnknownKeysAreNotTaken) {
    fake_engine::keyTaken = true;
    EXPECT_TRUE(HostNatives::keyDown(HostNatives::kKeyBack));
    fake_engine::keyTaken = false;
    EXPECT_FALSE(HostNatives::keyDown(HostNatives::kKeyMenu));

    // Only the engine's list is cleared; the records keep the two reports from above.
    fake_engine::calls().clear();
    fake_engine::keyTaken = true;
    // The engine would now answer true, so a false can only come from the entry itself. 3 is an
    // engine key number, but not a code the host sends.
    EXPECT_FALSE(HostNatives::keyDown(0));
    EXPECT_FALSE(HostNatives::keyDown(3));
    EXPECT_TRUE(fake_engine::calls().empty());
    // Unknown keys are still reported: two known and two unknown make four.
    EXPECT_EQ(callsOf("nativeKeyDown").size(), 4u);
}

}  // namespace
