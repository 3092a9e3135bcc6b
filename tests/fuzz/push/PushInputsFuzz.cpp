// Arbitrary bytes as each text the push notifications read from outside or from disk: the
// action of an opened notification, the push server's registration and report answers,
// the pending push log ids in the settings store, and the "PushConfig" resource. The first
// byte picks the input. Nothing may crash, and what is kept stays consistent.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/platform/PushNotification.h"
#include "Classes/platform/ServiceResponse.h"
#include "Classes/screens/frame/PushAction.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "fuzz/stores/FuzzSandbox.h"

using fuzzsupport::check;

namespace {

struct World {
    fuzzsupport::Sandbox box;
    std::string resources;
    World() {
        resources = box.writable() + "res";
        stage::FileUtils::getInstance().createDirectory(resources);
        stage::FileUtils::getInstance().setResourceRoot(resources);
        // No server: every request stops at its missing prerequisite before the wire.
        ServiceSettings::install(ServiceSettings());
    }
};

World& world() {
    static World w;
    return w;
}

void answer(bool registration, const std::string& body, bool succeeded) {
    stage::HttpRequest* request = stage::HttpRequest::create();
    request->setTag(body.substr(0, 16));
    stage::HttpResponse* response = stage::HttpResponse::create(request);
    response->setSucceed(succeeded);
    response->setResponseCode(200);
    response->setResponseData(std::vector<char>(body.begin(), body.end()));
    ServiceResponse* receiver = ServiceResponse::create();
    if (registration) receiver->onPushServerRegisterRequestCompleted(nullptr, response);
    else receiver->onReportNotificationRequestCompleted(nullptr, response);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    World& w = world();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    stage::UserDefault& store = stage::UserDefault::getInstance();
    PushNotification::ResetForTests();
    switch (data[0] % 4) {
        case 0: {
            const PushAction action = PushAction::parse(text);
            // The payload is always the tail of the text behind a prefix.
            check(action.payload.size() <= text.size());
            check(text.compare(text.size() - action.payload.size(), action.payload.size(), action.payload) == 0);
            if (action.kind == PushAction::Kind::None) check(!action.opensView());
            break;
        }
        case 1: {
            const std::string kept = store.getStringForKey(SettingsKeys::kPushUid, "");
            answer(true, text, true);
            answer(true, text, false);
            // A stored channel user id is decimal digits, whatever the answer held.
            const std::string id = store.getStringForKey(SettingsKeys::kPushUid, "");
            if (id != kept) {
                check(!id.empty());
                for (std::size_t i = 0; i < id.size(); ++i) check((id[i] >= '0' && id[i] <= '9') || (i == 0 && id[i] == '-'));
            }
            answer(false, text, true);
            break;
        }
        case 2: {
            store.setStringForKey(SettingsKeys::kPushLogId, text);
            store.flush();
            const std::string first = PushNotification::RemoveChannelPushLogId("");
            PushNotification::AddChannelPushLogId("");
            PushNotification::AddChannelPushLogId("p-1");
            // The set read back is always an object holding what was added.
            Json::Value set;
            check(FUtils::JSON::parseText(store.getStringForKey(SettingsKeys::kPushLogId, "{}"), set));
            check(set.isObject() && set.isMember("p-1"));
            PushNotification::RemoveChannelPushLogId("p-1");
            if (!first.empty()) PushNotification::RemoveChannelPushLogId(first);
            break;
        }
        default: {
            fuzzsupport::writeFile(w.resources + "/PushConfig", text);
            PushNotification::ServiceRegister();
            break;
        }
    }
    stage::AutoreleasePool::getInstance().drain();
    w.box.checkCanaries();
    return 0;
}
