// Arbitrary bytes as the response cache's index: loading, expiry, look-ups and clearing
// never crash, and no name read from the index ever reaches a file outside the writable
// folder (the canaries beside it stay whole).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/net/FClock.h"
#include "Classes/net/TaskDataCache.h"
#include "fuzz/stores/FuzzSandbox.h"

using fuzzsupport::check;

namespace {

fuzzsupport::Sandbox& sandbox() {
    static fuzzsupport::Sandbox s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Sandbox& box = sandbox();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fixed "now" in the range the seeds' time stamps use.
    FClock::setFixedNow(1700000000);
    const std::string dataDir = box.writable() + "data";
    stage::FileUtils::getInstance().createDirectory(dataDir);
    fuzzsupport::writeFile(dataDir + "/cache", text);
    // Entries the index may or may not list.
    fuzzsupport::writeFile(dataDir + "/a", "{\"a\":1}");
    fuzzsupport::writeFile(dataDir + "/b", "{\"b\":2}");
    fuzzsupport::writeFile(box.writable() + "c", "c");

    TaskDataCache::LoadCacheInfo();
    box.checkCanaries();
    const Json::Value index = TaskDataCache::GetCacheInfo();
    check(index.isObject());
    for (const std::string& name : index.getMemberNames()) {
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos) continue;
        std::string out;
        TaskDataCache::InquireRequest(name.substr(0, slash), name.substr(slash + 1), out);
    }
    box.checkCanaries();
    TaskDataCache::ClearExpiredCache();
    check(TaskDataCache::StoreResponse("data", "stored", "{}", 5));
    std::string out;
    check(TaskDataCache::InquireRequest("data", "stored", out) && out == "{}");
    // What the index now says is read back the same by the next start.
    TaskDataCache::LoadCacheInfo();
    check(TaskDataCache::GetCacheInfo().isMember("data/stored"));
    TaskDataCache::ClearCache(true);
    box.checkCanaries();
    FClock::setFixedNow(0);
    return 0;
}
