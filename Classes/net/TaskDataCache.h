#pragma once
// The response cache on the device: one file per stored answer and one index file.
//
// Under the writable directory W, an answer lives in W + folder + "/" + key as its raw
// text (up to its first NUL). The index W + "data/cache" is one compact JSON object (a
// single line and a line feed) with a member folder + "/" + key = {"build": stored at,
// "expired": expiry}, both in seconds since the epoch, per entry, and "APP_VERSION", the
// application version that wrote it. The index is also held in memory for the whole
// process and every change is written through at once; a request that changes nothing
// (an uncached call removing an entry it never had) writes nothing.
//
// Files are replaced as one step (a temporary file renamed into place), so a crash
// in the middle of a write leaves the previous index or entry whole. The entry file of
// an answer that arrives is written on the HTTP client's answer worker, with its parse
// (PrepareEntryPath names it), and listed on the main thread once the parser has taken
// the answer (ListStoredResponse). The index file is always written with the newest text,
// whichever thread writes it. Everything else runs on the main thread; time is FClock's.

#include <json/value.h>

#include <cstdint>
#include <ctime>
#include <string>

class TaskDataCache {
public:
    // The member of the index that holds the application version.
    static const char* const kAppVersionMember;

    // Reads the index file into memory. A version other than the running application's
    // clears the whole cache; otherwise expired entries are removed. A missing or corrupt
    // index reads as empty. Then every file of the cache folder that the index does not
    // list is removed.
    static void LoadCacheInfo();
    // Removes the files of the "data" folder that the index does not list (the index file
    // and temporary files aside); how many went.
    static std::size_t RemoveUnlistedEntries();
    // Drops the index members whose file is missing, and writes the index when any went;
    // how many went. Run by LoadCacheInfo.
    static std::size_t DropEntriesWithoutFiles();
    // Removes the oldest entries (by the time they were stored) until their files held
    // `needed` bytes or more, or none is left, and writes the index; true when any went.
    // What gives way first when the disk is full: nothing but cached answers.
    static bool FreeOldestEntries(std::size_t needed);
    // Sets (expired != 0) or removes (expired == 0) the index member `entryName` (none
    // when empty), stamps the application version and writes the index, unless a named
    // change left the index as it was (then nothing is written). False when the file
    // could not be written; the in-memory index keeps the change all the same.
    static bool SaveCacheInfo(const std::string& entryName, std::time_t build, std::time_t expired);

    // A fresh stored answer for (folder, key): true with its text in `out`. An expired
    // entry is deleted on the way.
    static bool InquireRequest(const std::string& folder, const std::string& key, std::string& out);
    // Stores `body` for `minutes` minutes. False when the entry file could not be
    // written; then the previous entry and the index are as they were.
    static bool StoreResponse(const std::string& folder, const std::string& key, const std::string& body,
                              unsigned minutes);
    // The path of the entry file of (folder, key), its folder made; "" for an empty key or
    // a name that may not be stored. For a writer on another thread.
    static std::string PrepareEntryPath(const std::string& folder, const std::string& key);
    // Lists an entry whose file has been written as StoreResponse writes it, for `minutes`
    // from now; the index file is written on the answer worker.
    static void ListStoredResponse(const std::string& folder, const std::string& key, unsigned minutes);
    // Like SaveCacheInfo, with the index file written on the answer worker.
    static void SaveCacheInfoLater(const std::string& entryName, std::time_t build, std::time_t expired);
    // Deletes the entry and its index member. False for an empty key or when no entry
    // file was there.
    static bool RemoveCacheFile(const std::string& folder, const std::string& key);
    // Removes every entry whose expiry has been reached and every member that is not an
    // entry, then rewrites the index if anything went.
    static void ClearExpiredCache();
    // Empties the in-memory index; with removeFiles, deletes every entry file and the
    // index file first.
    static void ClearCache(bool removeFiles);

    // (W when withWritableDir) + folder + "/" (when folder is not empty) + name, creating
    // that folder (mode 0755) when createFolder is set and it is missing.
    static std::string GetFilePath(const std::string& folder, const std::string& name, bool withWritableDir,
                                   bool createFolder);
    static const char* GetPathSeparator() { return "/"; }
    // True when `path` can be read.
    static bool ExistFilePath(const std::string& path);

    // The index as held in memory.
    static const Json::Value& GetCacheInfo();
    // W + "data/cache".
    static std::string GetIndexPath();

private:
    static Json::Value& index();
    // Applies a change to the in-memory index; true when the file must be written.
    static bool changeIndex(const std::string& entryName, std::time_t build, std::time_t expired);
    // Writes `text` as the index file `path` unless a newer text has been written
    // already; `number` tells the texts' order. Any thread.
    static bool writeIndex(const std::string& path, const std::string& text, std::uint64_t number);
    // The version that stamps and checks the cache.
    static std::string currentAppVersion();
    // W + name for an index member, or "" when the name could reach outside W.
    static std::string entryPathOf(const std::string& entryName);
};
