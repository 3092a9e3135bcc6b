/*
 * Turns a finished transfer into one callback on the package that was waiting for it. The package
 * is claimed first, then the answer passes three gates in order: transfer succeeded, body is text,
 * and JSON parsed if the package wants it. The first gate that fails reports its own state and
 * ends the handling. Past them all, the callback gets the value together with the body and
 * whatever was read ahead, and the large leftovers are handed to the client for release.
 */
#include "Classes/net/ResponsePackage.h"

#include <json/value.h>

#include <memory>
#include <string>

#include "Classes/data/DataBaseManager.h"
#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/CallbackPackage.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FHttpResponse.h"
#include "Classes/net/FParsedAnswer.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"

namespace {

// The longest piece of a body that goes into a diagnostic line.
constexpr std::size_t kLoggedBody = 1000;

Json::Value message(const std::string& msg) {
    Json::Value result(Json::objectValue);
    result["msg"] = msg;
    return result;
}

// The same object with the raw body under "response", for callers that need to see what arrived.
Json::Value message(const std::string& msg, const std::string& body) {
    Json::Value result = message(msg);
    result["response"] = body;
    return result;
}

}  // namespace

ResponsePackage* ResponsePackage::create() {
    auto* package = new ResponsePackage();
    package->autorelease();
    return package;
}

void ResponsePackage::onRequestCompleted(FHttpClient* client, FHttpResponse* response) {
    stage::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (!request) return;
    // Taken off the pending list for the hand-over, and freed after it whatever the
    // callbacks do meanwhile (they may issue new tasks).
    std::unique_ptr<CallbackPackage> package =
        ApiBaseTaskHelper::TakePending(static_cast<CallbackPackage*>(request->getUserData()));
    // Without a package there is nobody to call back, so the answer is dropped before anything is
    // recorded or logged.
    if (!package) return;

    const std::string tag = request->getTag();
    const bool showLog = ApiBaseTaskHelper::s_bShowLog;
    // QVLog masks credentials in the URL.
    const std::string& where = showLog ? request->getUrl() : tag;
    const double seconds = response->getResponseInfo().totalTime;

    DataBaseManager* manager = DataBaseManager::s_DataBaseManager;
    // Done before the success check, so failed transfers are recorded too.
    if (client && client->isStatisticsEnabled() && manager) manager->setResponseInfo(response->getResponseInfo());

    if (!response->isSucceed()) {
        // A status of 0 means no HTTP answer was obtained: 404 reports API_STATE_HTTP_FAIL, 0
        // reports API_STATE_REQUEST_FAIL.
        const long status = response->getResponseCode();
        const std::string& error = response->getErrorBuffer();
        QVLog("onRequestFail:(%d)(%s)\n%s", static_cast<int>(status), where.c_str(), error.c_str());
        package->doCallback(status != 0 ? API_STATE_HTTP_FAIL : API_STATE_REQUEST_FAIL, message(error), "", tag);
        return;
    }

    // Read and parsed on the answer worker when the client was asked to; here otherwise.
    FParsedAnswer local;
    // The cast gives null both when nothing was prepared and when the worker made another kind of
    // answer; either way the body is read here.
    auto* parsed = dynamic_cast<FParsedAnswer*>(response->getPrepared());
    if (!parsed) {
        local = FParsedAnswer::read(response->getResponseData(), package->isParseJson());
        parsed = &local;
    }
    // Refers into `local` or the response's prepared answer, so moving the value out further down
    // leaves this text intact.
    const std::string& body = parsed->text;
    package->setBodyStoredAhead(parsed->stored);
    if (!parsed->isText) {
        QVLog("onRequestWrongResponse:[%.2f](%s)", seconds, where.c_str());
        package->doCallback(API_STATE_WRONG_RESPONSE, Json::Value(), "", tag);
        return;
    }

    Json::Value result;
    if (package->isParseJson()) {
        if (!parsed->isJson) {
            if (showLog) {
                QVLog("onRequestJsonFail:[%.2f](%s)\n%s", seconds, where.c_str(), body.substr(0, kLoggedBody).c_str());
            } else {
                QVLog("onRequestJsonFail:[%.2f](%s)", seconds, where.c_str());
            }
            package->doCallback(API_STATE_JSON_FAIL, message("Response(Json) Error", body), "", tag);
            return;
        }
        // Moved to spare a deep copy; parsed->value must not be read after this.
        result = std::move(parsed->value);
    } else {
        // Unparsed text is wrapped, so the callback receives a JSON object here as well.
        result = message("success", body);
    }

    if (showLog) QVLog("onRequestCompleted:[%.2f](%s)\n%s", seconds, where.c_str(), body.substr(0, kLoggedBody).c_str());
    package->doCallback(API_STATE_SUCCESS, result, body, tag, parsed->readAhead.get());
    // Must follow doCallback, which still uses both objects: moving them earlier would leave it an
    // emptied value and a dangling or null pointer. With no client at all, they are simply freed
    // by their owners.
    if (FHttpClient* releaser = client ? client : FHttpClient::getExistingInstance()) {
        releaser->releaseLater(std::make_shared<Json::Value>(std::move(result)));
        // With the records the filing handed back.
        releaser->releaseLater(std::move(parsed->readAhead));
    }
}
