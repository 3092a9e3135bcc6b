#pragma once
// A fresh in-process host per test that answers every method of the platform fronts and
// writes down every crossing of the bridge, both ways.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/writer.h>

#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"

namespace fronts {

// The host methods of the fronts, with the descriptors the host declares them with.
// Written out rather than taken from HostMethods, so that a wrong table entry shows up
// as a method the host does not have.
inline const std::vector<HostMethod>& frontMethods() {
    static const std::vector<HostMethod> methods = {
        {"com/quorvane/vexo_kelm_app/JNIObject", "playVideo", "(Ljava/lang/String;)V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "setPlayerViewVisible", "(Z)V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "setPlayerGone", "()V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "triggerFacebook",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
         "String;)V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "WebtrendsOnScreenView",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "WebtrendsOnButtonClick",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
         "String;)V"},
        {"com/quorvane/vexo_kelm_app/JNIObject", "WebtrendsOnMemberData",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
         "String;Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "GAISendEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "GAISendView", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "GAISendTiming",
         "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "GAISendException", "(Ljava/lang/String;Ljava/lang/String;Z)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "GAISendSessionStart", "(Ljava/lang/String;Z)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "PushNotificationUpdateDeviceToken",
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewRectCreate", "(IIII)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewRectUpdate", "(IIII)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewRectVisible", "(Z)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewLoadRequest", "(Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewloadRequestWithUserAgent",
         "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewClearAllCookies", "()V"},
        {"com/quorvane/qvcode/lib/QvCodeHelper", "webViewDestory", "()V"},
        {"qvlib/AlertMgr", "showAlert", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    };
    return methods;
}

class FrontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InProcessHostBridge::installNew();
        for (const HostMethod& m : frontMethods()) host->setHandler(m, [](const HostBridge::Args&) { return HostValue(); });
        HostBridge::setObserver([this](const HostCallRecord& record) { records.push_back(record); });
    }
    void TearDown() override {
        HostBridge::setObserver(nullptr);
        HostBridge::install(nullptr);
    }

    // Calls of one method (host or native), in order.
    std::vector<HostCallRecord> callsOf(const std::string& method) const {
        std::vector<HostCallRecord> calls;
        for (const HostCallRecord& r : records) {
            if (r.method == method) calls.push_back(r);
        }
        return calls;
    }
    // "method[args]" of every crossing, in order, arguments as compact JSON; a host
    // method that was not found is marked.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const HostCallRecord& r : records) out.push_back(line(r));
        return out;
    }
    static std::string line(const HostCallRecord& r) {
        Json::Value args(Json::arrayValue);
        for (const HostValue& v : r.args) args.append(v.toJson());
        Json::StreamWriterBuilder compact;
        compact["indentation"] = "";
        compact["emitUTF8"] = true;
        return r.method + Json::writeString(compact, args) + (r.found ? "" : " missing");
    }

    InProcessHostBridge* host = nullptr;
    std::vector<HostCallRecord> records;
};

}  // namespace fronts
