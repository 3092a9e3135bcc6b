/*
 * Exercises the in-process bridge, where handlers registered per class, method and descriptor play
 * the host. A call is checked against its descriptor, looked up, run and its answer checked for
 * kind; a failure on the way gives the caller the fallback or an empty result. The observer gets a
 * record of the call either way, which the fixture collects in records. The later tests change
 * handlers or the whole bridge while a call is running.
 */
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "Classes/platform/HostMethods.h"

namespace {

// The two wrong variants each differ from kEcho in one part, the descriptor or the class, so a
// lookup that ignored that part would find the echo handler and be noticed.
constexpr HostMethod kEcho{"com/example/Host", "echo", "(Ljava/lang/String;)Ljava/lang/String;"};
constexpr HostMethod kEchoWrongDescriptor{"com/example/Host", "echo", "(Ljava/lang/String;Z)Ljava/lang/String;"};
constexpr HostMethod kEchoWrongClass{"com/example/Other", "echo", "(Ljava/lang/String;)Ljava/lang/String;"};
constexpr HostMethod kSum{"com/example/Host", "sum", "(II)I"};
constexpr HostMethod kTouch{"com/example/Host", "touch", "()V"};

using InProcessHostBridgeTest = BridgeFixture;

TEST_F(InProcessHostBridgeTest, DispatchesByClassMethodAndExactDescriptor) {
    int echoes = 0;
    host->setHandler(kEcho, [&](const HostBridge::Args& args) {
        ++echoes;
        return HostValue("<" + args[0].asString() + ">");
    });
    host->setHandler(kSum, [](const HostBridge::Args& args) { return HostValue(args[0].asInt() + args[1].asInt()); });

    HostBridge& bridge = HostBridge::current();
    EXPECT_EQ(bridge.callString(kEcho, {"台北"}, "fallback"), "<台北>");
    EXPECT_EQ(bridge.callInt(kSum, {2, 40}, -1), 42);
    // The same name under another descriptor or class is another, missing, method.
    EXPECT_EQ(bridge.callString(kEchoWrongDescriptor, {"x", true}, "fallback"), "fallback");
    EXPECT_EQ(bridge.callString(kEchoWrongClass, {"x"}, "fallback"), "fallback");
    EXPECT_FALSE(bridge.tryCall(kTouch));
    // Counts the one good call alone, which shows that the fallbacks above did not come from a
    // handler that ran and had its answer dropped.
    EXPECT_EQ(echoes, 1);
}

// Too few arguments, a string in place of an int, and too many arguments all give the fallback -1.
// The handler would answer 1, so a call that slipped through would show in the result as well as
// in the count.
TEST_F(InProcessHostBridgeTest, UnfitCallsNeverReachTheHandler) {
    int calls = 0;
    host->setHandler(kSum, [&](const HostBridge::Args&) {
        ++calls;
        return HostValue(1);
    });
    HostBridge& bridge = HostBridge::current();
    EXPECT_EQ(bridge.callInt(kSum, {2}, -1), -1);
    EXPECT_EQ(bridge.callInt(kSum, {2, "3"}, -1), -1);
    EXPECT_EQ(bridge.callInt(kSum, {2, 3, 4}, -1), -1);
    // A descriptor the bridge cannot carry is refused before any lookup.
    host->setHandler("com/example/Host", "wide", "(J)V", [&](const HostBridge::Args&) {
        ++calls;
        return HostValue();
    });
    // A handler is registered under this very descriptor, yet the call fails, because J (long) is
    // not among the kinds that HostSignature parses.
    EXPECT_FALSE(HostBridge::current().tryCall(HostMethod{"com/example/Host", "wide", "(J)V"}, {1}));
    EXPECT_EQ(calls, 0);
}

// The descriptor promises an int but the handler gives a string. The caller gets the fallback,
// while the record says found with a void result, so a log can tell a bad answer from a missing
// method.
TEST_F(InProcessHostBridgeTest, AnswerOfTheWrongKindIsAFailedCall) {
    host->setHandler(kSum, [](const HostBridge::Args&) { return HostValue("not a number"); });
    EXPECT_EQ(HostBridge::current().callInt(kSum, {1, 2}, -1), -1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].found);
    EXPECT_TRUE(records[0].result.isVoid());
}

// The call counts as successful, so tryCall gives a filled result, but its value is void instead
// of the handler's 5.
TEST_F(InProcessHostBridgeTest, VoidMethodsDropWhateverTheHandlerAnswers) {
    host->setHandler(kTouch, [](const HostBridge::Args&) { return HostValue(5); });
    auto result = HostBridge::current().tryCall(kTouch);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->isVoid());
}

// Here the call itself succeeds, as 3 fits the declared int result. The fallback comes from the
// caller asking for another kind than the descriptor returns.
TEST_F(InProcessHostBridgeTest, ConvenienceCallsGiveTheFallbackForAnotherResultKind) {
    host->setHandler(kSum, [](const HostBridge::Args&) { return HostValue(3); });
    EXPECT_TRUE(HostBridge::current().callBool(kSum, {1, 2}, true));
    EXPECT_EQ(HostBridge::current().callString(kSum, {1, 2}, "none"), "none");
}

TEST_F(InProcessHostBridgeTest, ObserverHearsEveryCallWithItsOutcome) {
    host->setHandler(kEcho, [](const HostBridge::Args& args) { return args[0]; });
    HostBridge::current().callString(kEcho, {"a"});
    HostBridge::current().callString(kEchoWrongDescriptor, {"b", false});
    HostBridge::current().callInt(kSum, {1}, 0);

    // One good call, one without a handler and one with a missing argument: all three are
    // recorded, in call order.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].direction, HostCallRecord::Direction::ToHost);
    EXPECT_EQ(records[0].classPath, "com/example/Host");
    EXPECT_EQ(records[0].method, "echo");
    EXPECT_EQ(records[0].signature, "(Ljava/lang/String;)Ljava/lang/String;");
    EXPECT_EQ(records[0].args, (HostBridge::Args{"a"}));
    EXPECT_TRUE(records[0].found);
    EXPECT_EQ(records[0].result, HostValue("a"));

    EXPECT_FALSE(records[1].found);
    EXPECT_EQ(records[1].signature, "(Ljava/lang/String;Z)Ljava/lang/String;");
    EXPECT_EQ(records[1].args, (HostBridge::Args{"b", false}));
    // Arguments that do not fit are reported as given, not found.
    EXPECT_FALSE(records[2].found);
    EXPECT_EQ(records[2].args, (HostBridge::Args{1}));

    // The JSON form is checked on the failed call, so that it covers a false found flag and
    // arguments of two kinds.
    Json::Value line = records[1].toJson();
    EXPECT_EQ(line["dir"].asString(), "to-host");
    EXPECT_EQ(line["class"].asString(), "com/example/Host");
    EXPECT_EQ(line["method"].asString(), "echo");
    EXPECT_EQ(line["sig"].asString(), "(Ljava/lang/String;Z)Ljava/lang/String;");
    ASSERT_TRUE(line["args"].isArray());
    EXPECT_EQ(line["args"][0].asString(), "b");
    EXPECT_FALSE(line["args"][1].asBool());
    EXPECT_FALSE(line["found"].asBool());

    // A null observer switches reporting off; the call that follows must leave the count at three.
    HostBridge::setObserver(nullptr);
    HostBridge::current().callString(kEcho, {"c"});
    EXPECT_EQ(records.size(), 3u);
}

// No handler is needed here: a report into native code is marked as found by itself, and it
// reaches the same observer as calls to the host.
TEST_F(InProcessHostBridgeTest, NativeEntriesAreReportedAsToNative) {
    HostBridge::reportToNative(HostMethod{"com/example/Renderer", "nativeInit", "(II)V"}, {640, 1136});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].direction, HostCallRecord::Direction::ToNative);
    EXPECT_TRUE(records[0].found);
    EXPECT_EQ(records[0].toJson()["dir"].asString(), "to-native");
    EXPECT_EQ(records[0].toJson()["args"][1].asInt(), 1136);
}

TEST_F(InProcessHostBridgeTest, HandlerMayRemoveItselfOrReplaceTheBridgeWhileItRuns) {
    std::string seen;
    host->setHandler(kEcho, [&, h = host](const HostBridge::Args& args) {
        // The handler goes on using its captures after removing itself, so the bridge must keep
        // the running function alive until it returns. Erasing it in place would leave seen and
        // args[0] being handled by a destroyed closure.
        h->removeHandler(kEcho);
        seen = args[0].asString();
        return HostValue(seen + "!");
    });
    EXPECT_EQ(HostBridge::current().callString(kEcho, {"once"}), "once!");
    EXPECT_EQ(HostBridge::current().callString(kEcho, {"twice"}, "gone"), "gone");
    EXPECT_EQ(seen, "once");

    // A host call that installs another bridge: the old one must outlive the call.
    host->setHandler(kSum, [](const HostBridge::Args&) {
        // The running call still answers 1 from the old bridge, and the next one gets 2 from the
        // new. The fixture's host pointer is not updated by this, so the code below goes through
        // HostBridge::current().
        InProcessHostBridge& next = InProcessHostBridge::installNew();
        next.setHandler(kSum, [](const HostBridge::Args&) { return HostValue(2); });
        return HostValue(1);
    });
    EXPECT_EQ(HostBridge::current().callInt(kSum, {0, 0}, -1), 1);
    EXPECT_EQ(HostBridge::current().callInt(kSum, {0, 0}, -1), 2);
}

// current() must stay usable after a null install: calls give their fallbacks, and the observer
// still hears both of them, marked as not found.
TEST_F(InProcessHostBridgeTest, WithoutAnInstalledBridgeEveryMethodIsMissing) {
    HostBridge::install(nullptr);
    EXPECT_EQ(HostBridge::current().callString(HostMethods::kDeviceName, {}, "none"), "none");
    EXPECT_FALSE(HostBridge::current().callBool(HostMethods::kDeviceTablet, {}, false));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0].found);
}

}  // namespace
