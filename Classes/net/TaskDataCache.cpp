#include "Classes/net/TaskDataCache.h"

#include <utility>

#include <algorithm>

#include <sys/stat.h>

#include <json/writer.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/QVLog.h"
#include "Classes/platform/FDeviceInfo.h"
#include "engine/io/FileUtils.h"

namespace {

const char kIndexFolder[] = "data";
const char kIndexName[] = "cache";

stage::FileUtils& files() { return stage::FileUtils::getInstance(); }

// A member's time stamp; anything but an integer reads as 0 (long expired).
std::time_t timeOf(const Json::Value& entry, const char* name) {
    if (!entry.isObject() || !entry.isMember(name)) return 0;
    const Json::Value& value = entry[name];
    return value.isInt64() ? static_cast<std::time_t>(value.asInt64()) : 0;
}

std::string compact(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    return Json::writeString(builder, value);
}

void appendQuoted(std::string& out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// The index as one compact line and a line feed. The index is rewritten with every
// stored answer and holds thousands of entries, so the usual entry shape is written
// directly; anything else goes through the JSON writer.
std::string indexText(const Json::Value& index) {
    std::string out;
    out.reserve(index.size() * 80 + 64);
    out += '{';
    bool first = true;
    for (auto it = index.begin(); it != index.end(); ++it) {
        if (!first) out += ',';
        first = false;
        appendQuoted(out, it.name());
        out += ':';
        const Json::Value& entry = *it;
        if (entry.isObject() && entry.size() == 2 && entry["build"].isInt64() && entry["expired"].isInt64()) {
            out += "{\"build\":" + std::to_string(entry["build"].asInt64()) +
                   ",\"expired\":" + std::to_string(entry["expired"].asInt64()) + '}';
        } else if (entry.isString()) {
            appendQuoted(out, entry.asString());
        } else {
            out += compact(entry);
        }
    }
    out += "}\n";
    return out;
}

// Removes the member called exactly `name`. jsoncpp's removeMember(std::string) stops at
// a NUL, so a name read from a damaged index, "data/k\0...", would take "data/k" with it.
void removeExactly(Json::Value& object, const std::string& name) {
    object.removeMember(name.data(), name.data() + name.size(), nullptr);
}

// Main thread: the number of the last index text handed out.
std::uint64_t& indexNumbered() {
    static std::uint64_t s_numbered = 0;
    return s_numbered;
}

// The index file is written by the main thread and by the answer worker.
std::mutex& indexFileMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Guarded by indexFileMutex: the number of the text the index file holds.
std::uint64_t& indexWritten() {
    static std::uint64_t s_written = 0;
    return s_written;
}

}  // namespace

const char* const TaskDataCache::kAppVersionMember = "APP_VERSION";

Json::Value& TaskDataCache::index() {
    static Json::Value s_index(Json::objectValue);
    return s_index;
}

const Json::Value& TaskDataCache::GetCacheInfo() { return index(); }

std::string TaskDataCache::currentAppVersion() { return FDeviceInfo::GetAppVersion(); }

std::string TaskDataCache::GetIndexPath() { return GetFilePath(kIndexFolder, kIndexName, true, false); }

std::string TaskDataCache::entryPathOf(const std::string& entryName) {
    // Entries of the folder "" are named "/" + key and lie directly in W.
    const std::size_t first = entryName.find_first_not_of('/');
    if (first == std::string::npos) return std::string();
    const std::string relative = entryName.substr(first);
    if (relative.find('\0') != std::string::npos) return std::string();
    // Nor may an entry take the index's own place.
    if (relative == std::string(kIndexFolder) + "/" + kIndexName) return std::string();
    // The index is read back from the device, so a name must not lead out of W.
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        if (relative.compare(start, end - start, "..") == 0) return std::string();
        start = end + 1;
    }
    return files().getWritablePath() + relative;
}

std::string TaskDataCache::GetFilePath(const std::string& folder, const std::string& name, bool withWritableDir,
                                       bool createFolder) {
    std::string dir = withWritableDir ? files().getWritablePath() : std::string();
    if (!folder.empty()) dir += folder + GetPathSeparator();
    if (createFolder && !dir.empty() && !ExistFilePath(dir)) {
        std::string bare = dir;
        while (bare.size() > 1 && bare.back() == '/') bare.pop_back();
        files().createDirectory(bare);
    }
    return dir + name;
}

bool TaskDataCache::ExistFilePath(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

void TaskDataCache::LoadCacheInfo() {
    // Index and entry writes still on their way end first: the file read is the last one.
    if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
    Json::Value& idx = index();
    idx = Json::Value(Json::objectValue);
    const std::string text = files().getStringFromFile(GetIndexPath());
    if (!text.empty()) {
        Json::Value parsed;
        if (FUtils::JSON::parseText(text, parsed) && parsed.isObject()) {
            idx = std::move(parsed);
        } else if (ApiBaseTaskHelper::s_bShowLog) {
            QVLog("LoadCacheInfo: unreadable index, starting empty");
        }
    }
    if (idx.isMember(kAppVersionMember) && idx[kAppVersionMember].isString()) {
        if (idx[kAppVersionMember].asString() != currentAppVersion()) ClearCache(true);
        else ClearExpiredCache();
    }
    RemoveUnlistedEntries();
    DropEntriesWithoutFiles();
}

bool TaskDataCache::FreeOldestEntries(std::size_t needed) {
    Json::Value& idx = index();
    std::vector<std::pair<std::time_t, std::string>> byAge;
    for (const std::string& name : idx.getMemberNames())
        if (name != kAppVersionMember) byAge.emplace_back(timeOf(idx[name], "build"), name);
    std::sort(byAge.begin(), byAge.end());
    std::size_t freed = 0;
    std::size_t removed = 0;
    for (const auto& entry : byAge) {
        if (removed > 0 && freed >= needed) break;
        const std::string path = entryPathOf(entry.second);
        struct stat st {};
        if (!path.empty() && ::stat(path.c_str(), &st) == 0) freed += static_cast<std::size_t>(st.st_size);
        if (!path.empty()) files().removeFile(path);
        removeExactly(idx, entry.second);
        ++removed;
    }
    if (removed == 0) return false;
    QVLog("FreeOldestEntries: %zu entries, %zu bytes", removed, freed);
    SaveCacheInfo(std::string(), 0, 0);
    return true;
}

std::size_t TaskDataCache::DropEntriesWithoutFiles() {
    // A process stopped between removing an entry and rewriting the index leaves a
    // member whose file is gone: it would be found, fail to read, and stay for ever.
    Json::Value& idx = index();
    std::size_t dropped = 0;
    for (const std::string& name : idx.getMemberNames()) {
        if (name == kAppVersionMember) continue;
        const std::string path = entryPathOf(name);
        if (!path.empty() && ExistFilePath(path)) continue;
        removeExactly(idx, name);
        ++dropped;
        QVLog("DropEntryWithoutFile: %s", name.c_str());
    }
    if (dropped > 0) SaveCacheInfo(std::string(), 0, 0);
    return dropped;
}

std::size_t TaskDataCache::RemoveUnlistedEntries() {
    // An entry is written before its index member, so a process stopped between the two
    // leaves a file that nothing lists, never a member without its file.
    const Json::Value& idx = index();
    const std::string folder = GetFilePath(kIndexFolder, "", true, false);
    std::size_t removed = 0;
    for (const std::string& name : files().listFiles(folder)) {
        // The index itself, and what the file layer sweeps up on its own.
        if (name == kIndexName || stage::FileUtils::isTemporaryFileName(name)) continue;
        if (idx.isMember(std::string(kIndexFolder) + GetPathSeparator() + name)) continue;
        if (files().removeFile(folder + name)) {
            ++removed;
            QVLog("RemoveUnlistedEntry: %s", (folder + name).c_str());
        }
    }
    return removed;
}

bool TaskDataCache::changeIndex(const std::string& entryName, std::time_t build, std::time_t expired) {
    Json::Value& idx = index();
    // A named change that changes nothing (removing an entry that was never stored, as
    // every uncached call does) leaves the file alone. Without a name the caller has
    // changed the index itself, so it is always written.
    bool changed = entryName.empty();
    if (!entryName.empty()) {
        if (expired != 0) {
            Json::Value entry(Json::objectValue);
            entry["build"] = static_cast<Json::Int64>(build);
            entry["expired"] = static_cast<Json::Int64>(expired);
            changed = !idx.isMember(entryName) || idx[entryName] != entry;
            idx[entryName] = std::move(entry);
        } else {
            changed = idx.isMember(entryName);
            removeExactly(idx, entryName);
        }
    }
    const std::string version = currentAppVersion();
    if (!idx.isMember(kAppVersionMember) || idx[kAppVersionMember] != version) changed = true;
    idx[kAppVersionMember] = version;
    return changed;
}

bool TaskDataCache::writeIndex(const std::string& path, const std::string& text, std::uint64_t number) {
    std::lock_guard<std::mutex> lock(indexFileMutex());
    // Texts are numbered on the main thread in the order of the changes; one that comes
    // after a newer text was written must not replace it.
    if (number <= indexWritten()) return true;
    if (!stage::FileUtils::getInstance().writeFileAtomically(path, text)) return false;
    indexWritten() = number;
    return true;
}

bool TaskDataCache::SaveCacheInfo(const std::string& entryName, std::time_t build, std::time_t expired) {
    if (!changeIndex(entryName, build, expired)) return true;
    return writeIndex(GetFilePath(kIndexFolder, kIndexName, true, true), indexText(index()), ++indexNumbered());
}

void TaskDataCache::SaveCacheInfoLater(const std::string& entryName, std::time_t build, std::time_t expired) {
    if (!changeIndex(entryName, build, expired)) return;
    // The path is made here: the writable directory belongs to the main thread.
    const std::string path = GetFilePath(kIndexFolder, kIndexName, true, true);
    const std::uint64_t number = ++indexNumbered();
    FHttpClient::getInstance()->postWork<bool>(
        [path, text = indexText(index()), number] { return writeIndex(path, text, number); },
        [path](bool ok) {
            if (!ok) QVLog("SaveCacheInfoFail(%s)", path.c_str());
        });
}

bool TaskDataCache::InquireRequest(const std::string& folder, const std::string& key, std::string& out) {
    out.clear();
    if (key.empty()) return false;
    const std::string name = folder + GetPathSeparator() + key;
    const std::string path = entryPathOf(name);
    Json::Value& idx = index();
    if (path.empty() || !idx.isMember(name) || !idx[name].isObject()) {
        if (ApiBaseTaskHelper::s_bShowLog) QVLog("not found cache(%s)", name.c_str());
        return false;
    }
    if (FClock::now() < timeOf(idx[name], "expired")) {
        std::string text = files().getStringFromFile(path);
        if (text.empty()) return false;
        if (ApiBaseTaskHelper::s_bShowLog) QVLog("cache not expired(%s)", name.c_str());
        out = std::move(text);
        return true;
    }
    files().removeFile(path);
    SaveCacheInfo(name, 0, 0);
    if (ApiBaseTaskHelper::s_bShowLog) QVLog("cache expired(%s)", name.c_str());
    return false;
}

bool TaskDataCache::StoreResponse(const std::string& folder, const std::string& key, const std::string& body,
                                  unsigned minutes) {
    if (key.empty()) return false;
    const std::string name = folder + GetPathSeparator() + key;

    const std::string path = entryPathOf(name);
    GetFilePath(folder, "", true, true);
    // Stored as text: whatever follows a NUL is not kept.
    const std::string text = body.substr(0, body.find('\0'));
    if (path.empty() || !files().writeFileAtomically(path, text)) {
        QVLog("StoreResponseFail(%s)", path.empty() ? name.c_str() : path.c_str());
        return false;
    }
    if (!text.empty()) {
        const std::time_t now = FClock::now();
        SaveCacheInfo(name, now, now + static_cast<std::time_t>(minutes) * 60);
    }
    return true;
}

std::string TaskDataCache::PrepareEntryPath(const std::string& folder, const std::string& key) {
    if (key.empty()) return std::string();
    const std::string path = entryPathOf(folder + GetPathSeparator() + key);
    if (!path.empty()) GetFilePath(folder, "", true, true);
    return path;
}

void TaskDataCache::ListStoredResponse(const std::string& folder, const std::string& key, unsigned minutes) {
    if (key.empty()) return;
    const std::time_t now = FClock::now();
    SaveCacheInfoLater(folder + GetPathSeparator() + key, now, now + static_cast<std::time_t>(minutes) * 60);
}

bool TaskDataCache::RemoveCacheFile(const std::string& folder, const std::string& key) {
    if (key.empty()) return false;
    const std::string name = folder + GetPathSeparator() + key;

    const std::string path = entryPathOf(name);
    const bool removed = !path.empty() && files().removeFile(path);
    QVLog("RemoveCacheFile: %s", path.empty() ? name.c_str() : path.c_str());
    SaveCacheInfo(name, 0, 0);
    return removed;
}

void TaskDataCache::ClearExpiredCache() {
    Json::Value& idx = index();
    if (idx.size() < 2) return;
    const std::time_t now = FClock::now();
    std::vector<std::string> marked;
    for (const std::string& name : idx.getMemberNames()) {
        if (name == kAppVersionMember) continue;
        const Json::Value& entry = idx[name];
        if (!entry.isObject()) {
            marked.push_back(name);
            continue;
        }
        if (now < timeOf(entry, "expired")) continue;
        // The member goes even when its file is already gone, or it would stay forever.
        const std::string path = entryPathOf(name);
        if (!path.empty() && files().removeFile(path)) QVLog("ClearExpiredCache: %s", path.c_str());
        marked.push_back(name);
    }
    if (marked.empty()) return;
    for (const std::string& name : marked) removeExactly(idx, name);
    SaveCacheInfo("", 0, 0);
}

void TaskDataCache::ClearCache(bool removeFiles) {
    Json::Value& idx = index();
    // Index writes still on their way hold what is cleared now: they must not bring it
    // back.
    {
        std::lock_guard<std::mutex> lock(indexFileMutex());
        indexWritten() = ++indexNumbered();
    }
    if (removeFiles) {
        for (const std::string& name : idx.getMemberNames()) {
            if (name == kAppVersionMember) continue;
            const std::string path = entryPathOf(name);
            if (!path.empty() && files().removeFile(path)) QVLog("ClearCache: %s", path.c_str());
        }
        files().removeFile(GetIndexPath());
    }
    idx = Json::Value(Json::objectValue);
}
