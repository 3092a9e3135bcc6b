#pragma once
// Dispatch of service calls with the response cache.
//
// A call function builds the URL and the cache key and hands them to PrepareTask with
// the requester's callback and the data manager's parser. The answer comes from the
// response cache when a fresh entry is stored, otherwise from the network; either way it
// arrives on a later tick of the HTTP client, never inside PrepareTask. It is parsed,
// filed by the parser, cached when the parser accepts it and handed to the callback
// (see CallbackPackage). Tasks wait in the process-wide pending list, in issue order,
// until their answer has been handed over.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Classes/net/ApiParser.h"
#include "Classes/net/ApiResultCallback.h"
#include "Classes/net/ApiState.h"

namespace stage {
class HttpRequest;
class Ref;
}  // namespace stage

class CallbackPackage;

class ApiBaseTaskHelper {
public:
    // The cache folder of every service call.
    static constexpr const char* kCacheFolder = "data";

    // Diagnostic log switch.
    static bool s_bShowLog;
    // Loads the response-cache index; run once at start.
    static void InitCacheInfo();

    // Issues one task. `refresh` (or a lifetime of 0 minutes) deletes the stored entry
    // under `key` and asks the network; otherwise a fresh entry answers. A good answer is
    // stored under `key` for `cacheMinutes`. `postData` not empty makes it a POST;
    // `headers` (may be null) are "Name: value" lines. The callback is delivered only
    // while `guardScene` (may be null) is the running scene.
    // Returns the transfer id, or 0 when the answer comes from the cache or the request
    // could not be started (then nothing is ever delivered).
    static long PrepareTask(bool refresh, unsigned cacheMinutes, const std::string& key, const std::string& url,
                            const std::string& tag, const std::string& postData,
                            const std::vector<std::string>* headers, bool parseJson, const std::string& folder,
                            stage::Ref* guardScene, ApiResultCallback callback, ApiParser parser);

    // Fills `request` for a task and returns the task's package, which the request names
    // as its user data: whoever holds the package keeps it alive until the answer.
    static std::unique_ptr<CallbackPackage> PackageRequest(stage::HttpRequest* request, unsigned cacheMinutes,
                                                           const std::string& url, const std::string& tag,
                                                           const std::string& cacheKey, const std::string& postData,
                                                           const std::vector<std::string>* headers, bool parseJson,
                                                           const std::string& folder, stage::Ref* guardScene,
                                                           ApiResultCallback callback, ApiParser parser);

    // -- The pending list ---------------------------------------------------------------
    static std::size_t GetPendingCount();
    // Hands the package over to the caller and takes it off the list; null when it is not
    // pending (already answered or cleared).
    static std::unique_ptr<CallbackPackage> TakePending(const CallbackPackage* package);
    // Stops the transfer of the pending task that `transferId` names and forgets the task:
    // nothing of it is ever delivered, not even to the parser. False when no pending task
    // has that transfer (answered already, from the cache, or 0).
    static bool CancelTask(long transferId);
    // Forgets every pending task; answers still on their way are then never delivered.
    static void ClearPending();

private:
    static std::vector<std::unique_ptr<CallbackPackage>>& pending();
};
