// The response cache on its own: the file format, lookups, expiry, the version rule,
// corrupt and hostile index files, and writes killed half way.

#include <gtest/gtest.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/net/ApiBaseTaskHelper.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/TaskDataCache.h"
#include "engine/io/FileUtils.h"
#include "unit/net_tasks/TaskTestSupport.h"

using namespace tasktest;

namespace {

// Adds ways to plant files behind the cache's back and to look entries up. Planted files do not
// change the index the cache holds in memory, so a test that plants an index must call
// LoadCacheInfo before the cache works from it.
class CacheTest : public TaskFixture {
protected:
    void writeIndex(const std::string& text) {
        std::filesystem::create_directories(writable + "data");
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next cache call. Binary mode keeps them exactly as given.
        std::ofstream(writable + "data/cache", std::ios::binary) << text;
    }
    // The name is relative to the writable folder and not to the cache folder, so entries in
    // "data" need that prefix, and files beside it can be planted too.
    void writeEntry(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(writable + name).parent_path());
        std::ofstream(writable + name, std::ios::binary) << text;
    }
    // Lists every name in the folder, the index and hidden temporary files included. With the
    // error_code a missing folder gives an empty set where it would otherwise throw.
    std::set<std::string> filesIn(const std::string& dir) const {
        std::set<std::string> names;
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(writable + dir, ignored))
            names.insert(e.path().filename().string());
        return names;
    }
    // The text starts empty, so after a miss `out` holds what the lookup left there and not the
    // caller's earlier value.
    bool inquire(const std::string& key, std::string* out = nullptr, const std::string& folder = "data") {
        std::string text;
        bool hit = TaskDataCache::InquireRequest(folder, key, text);
        if (out) *out = text;
        return hit;
    }
};

// -- Format -------------------------------------------------------------------------------

TEST_F(CacheTest, AnEntryIsItsRawTextAndTheIndexIsOneCompactLine) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "abc", "{\"a\": [1, 2]}", 30));
    EXPECT_EQ(readFile(dataPath("abc")), "{\"a\": [1, 2]}");

    const std::string index = readFile(dataPath("cache"));
    ASSERT_FALSE(index.empty());
    // The first newline being the last character proves both that the index is a single line and
    // that it ends with a newline.
    EXPECT_EQ(index.find('\n'), index.size() - 1);
    EXPECT_EQ(index.find(' '), std::string::npos);
    Json::Value expected(Json::objectValue);
    expected["data/abc"]["build"] = static_cast<Json::Int64>(kNow);
    // The lifetime is given in minutes and the index holds seconds: 30 x 60 = 1800.
    expected["data/abc"]["expired"] = static_cast<Json::Int64>(kNow + 1800);
    expected["APP_VERSION"] = "1.0.0";
    EXPECT_EQ(indexOnDisk(), expected);
    EXPECT_EQ(TaskDataCache::GetCacheInfo(), expected);
}

TEST_F(CacheTest, TheIndexReadsBackAsItWasWhateverItsMembers) {
    // Quote, backslash, newline, control byte, tab and non-ASCII bytes in one name: each has to
    // survive the writer's escaping and the parser.
    const std::string odd = std::string("data/we\"ird\\name\n\x01\t") + "\xe5\xbd\xb1";
    // SaveCacheInfo records a member without writing an entry file, which is why the files are
    // made by hand below.
    ASSERT_TRUE(TaskDataCache::SaveCacheInfo(odd, kNow, kNow + 60));
    ASSERT_TRUE(TaskDataCache::SaveCacheInfo("data/plain", kNow, kNow + 120));
    // Each member with its entry: a load drops members whose entry is gone.
    for (const std::string& name : {odd, std::string("data/plain"), std::string("data/extra")})
        std::ofstream(writable + name) << "entry";
    setAppVersion("2.0 \"beta\"");
    // Zero times ask for a removal. With an empty name the call serves to write the index again
    // under the new version, which the last check on APP_VERSION relies on.
    ASSERT_TRUE(TaskDataCache::SaveCacheInfo("", 0, 0));
    const Json::Value written = TaskDataCache::GetCacheInfo();

    Json::Value onDisk;
    std::string error;
    ASSERT_TRUE(FUtils::JSON::parseText(readFile(dataPath("cache")), onDisk, &error)) << error;
    EXPECT_EQ(onDisk, written);
    EXPECT_EQ(onDisk[odd]["expired"].asInt64(), kNow + 60);
    EXPECT_EQ(onDisk["APP_VERSION"], "2.0 \"beta\"");

    // Members of another shape are kept as they are until the next load sorts them out.
    Json::Value index = onDisk;
    // This member has an entry file and expires after the fixed now, so the load must keep it, its
    // unknown "note" included.
    index["data/extra"]["build"] = 1;
    index["data/extra"]["expired"] = static_cast<Json::Int64>(kNow + 60);
    index["data/extra"]["note"] = "x";
    index["data/list"].append(1);
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    writeIndex(Json::writeString(compact, index));
    TaskDataCache::LoadCacheInfo();  // same version: nothing has expired, the list goes
    // The expected index loses only the list, since that member is not an object; everything else
    // must come back unchanged.
    index.removeMember("data/list");
    ASSERT_TRUE(FUtils::JSON::parseText(readFile(dataPath("cache")), onDisk));
    EXPECT_EQ(onDisk, index);
}

TEST_F(CacheTest, TextAfterANulIsNotKept) {
    // The explicit length 5 keeps the zero byte and "cd" in the string, so it is the cache that
    // cuts the text to "ab".
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "nul", std::string("ab\0cd", 5), 30));
    EXPECT_EQ(readFile(dataPath("nul")), "ab");
}

TEST_F(CacheTest, AnEmptyBodyLeavesTheIndexAlone) {
    // Storing an empty body counts as success, yet it adds no member and does not even create an
    // index file.
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "empty", "", 30));
    EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember("data/empty"));
    EXPECT_FALSE(exists(dataPath("cache")));
    EXPECT_FALSE(inquire("empty"));
}

TEST_F(CacheTest, FilesOfTheEmptyFolderLieInTheWritableFolderItself) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("", "type.conf", "[{\"typecode\":\"t1\"}]", 30));
    EXPECT_EQ(readFile(writable + "type.conf"), "[{\"typecode\":\"t1\"}]");
    // A member's name is folder, slash and file name, so the empty folder gives a leading slash
    // that the path on disk does not show.
    EXPECT_TRUE(indexOnDisk().isMember("/type.conf"));
    std::string text;
    EXPECT_TRUE(inquire("type.conf", &text, ""));
    EXPECT_EQ(text, "[{\"typecode\":\"t1\"}]");
    EXPECT_TRUE(TaskDataCache::RemoveCacheFile("", "type.conf"));
    EXPECT_FALSE(exists(writable + "type.conf"));
}

TEST_F(CacheTest, FilePaths) {
    const std::string w = stage::FileUtils::getInstance().getWritablePath();
    EXPECT_EQ(w, writable);
    // The third argument puts the writable path in front, and the last one creates the folder.
    EXPECT_EQ(TaskDataCache::GetFilePath("data", "x", true, false), w + "data/x");
    EXPECT_EQ(TaskDataCache::GetFilePath("", "x", true, false), w + "x");
    EXPECT_EQ(TaskDataCache::GetFilePath("data", "x", false, false), "data/x");
    // Checked first, so that the directory found below must have been made by the GetFilePath
    // call.
    EXPECT_FALSE(TaskDataCache::ExistFilePath(w + "sub"));
    EXPECT_EQ(TaskDataCache::GetFilePath("sub", "y", true, true), w + "sub/y");
    EXPECT_TRUE(std::filesystem::is_directory(w + "sub"));
    EXPECT_STREQ(TaskDataCache::GetPathSeparator(), "/");
    EXPECT_EQ(TaskDataCache::GetIndexPath(), w + "data/cache");
}

// -- Lookups ------------------------------------------------------------------------------

TEST_F(CacheTest, Lookups) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "fresh", "F", 30));
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "gone", "G", 30));
    // Three ways to miss are prepared: a member whose file is gone, a member whose file is empty,
    // and a file with no member. Only a listed, fresh entry with text is a hit.
    std::filesystem::remove(dataPath("gone"));
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "blank", "B", 30));
    writeEntry("data/blank", "");
    writeEntry("data/unlisted", "U");

    struct Case {
        const char* key;
        bool hit;
        const char* text;
    };
    for (const Case& c : {Case{"fresh", true, "F"}, Case{"", false, ""}, Case{"unlisted", false, ""},
                          Case{"gone", false, ""}, Case{"blank", false, ""}}) {
        SCOPED_TRACE(c.key);
        std::string text = "left over";
        EXPECT_EQ(inquire(c.key, &text), c.hit);
        EXPECT_EQ(text, c.text);
    }
    // Misses before the expiry leave the members in place.
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/gone"));
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/blank"));
}

TEST_F(CacheTest, AnExpiredEntryIsDeletedWhenAskedFor) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "old", "O", 30));
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "young", "Y", 60));
    // The clock lands exactly on the expiry of "old", 30 x 60 = 1800 s after storing, so an entry
    // is already expired in its last second. "young" runs until 3600.
    FClock::setFixedNow(kNow + 1800);
    EXPECT_FALSE(inquire("old"));
    EXPECT_FALSE(exists(dataPath("old")));
    EXPECT_FALSE(indexOnDisk().isMember("data/old"));
    EXPECT_TRUE(inquire("young"));
    EXPECT_TRUE(indexOnDisk().isMember("data/young"));
}

TEST_F(CacheTest, RemoveCacheFile) {
    // An empty name is refused before anything is written, so no index file appears.
    EXPECT_FALSE(TaskDataCache::RemoveCacheFile("data", ""));
    EXPECT_FALSE(exists(dataPath("cache")));

    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "k", "K", 30));
    EXPECT_TRUE(TaskDataCache::RemoveCacheFile("data", "k"));
    EXPECT_FALSE(exists(dataPath("k")));
    EXPECT_FALSE(indexOnDisk().isMember("data/k"));
    // Nothing left to delete: the answer is false and the index stays as it was.
    EXPECT_FALSE(TaskDataCache::RemoveCacheFile("data", "k"));
    EXPECT_EQ(indexOnDisk()["APP_VERSION"], "1.0.0");
}

TEST_F(CacheTest, TheIndexIsWrittenOnlyWhenItChanges) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "kept", "K", 30));
    // A marker in place of the file shows whether anything wrote it since.
    const std::string marker = "untouched\n";
    // Lookups go on working while the marker is in place, because the cache answers from its index
    // in memory.
    auto written = [&] { return readFile(dataPath("cache")) != marker; };

    struct Case {
        const char* name;
        std::function<void()> call;
        bool writes;
    };
    // The cases share one cache and their order matters: the renewed and the removed entry is the
    // one added before, and the last case moves the clock, which would expire "kept" for any case
    // after it.
    const std::vector<Case> cases = {
        {"uncached call removing an entry it never had", [] { TaskDataCache::RemoveCacheFile("data", "never"); },
         false},
        {"miss of an entry never stored", [&] { inquire("never"); }, false},
        {"hit of a fresh entry", [&] { inquire("kept"); }, false},
        {"removing a member that is not there", [] { TaskDataCache::SaveCacheInfo("data/never", 0, 0); }, false},
        {"the same entry again", [] { TaskDataCache::SaveCacheInfo("data/kept", kNow, kNow + 1800); }, false},
        {"an entry added", [] { TaskDataCache::StoreResponse("data", "added", "A", 30); }, true},
        {"an entry renewed", [] { TaskDataCache::SaveCacheInfo("data/added", kNow + 5, kNow + 1805); }, true},
        {"an entry removed", [] { TaskDataCache::RemoveCacheFile("data", "added"); }, true},
        {"an entry expired", [&] {
             // Reaches the expiry of "kept" exactly, so the lookup deletes the entry and has to
             // write the index.
             FClock::setFixedNow(kNow + 1800);
             inquire("kept");
         }, true},
    };
    for (const Case& c : cases) {
        // The marker is put back for every case, so a write by one case is not counted for the
        // next.
        writeIndex(marker);
        c.call();
        EXPECT_EQ(written(), c.writes) << c.name;
    }
    // This holds because the last case writes; after a case that does not, the file would still be
    // the marker.
    EXPECT_EQ(indexOnDisk(), TaskDataCache::GetCacheInfo());
}

// -- Loading at start -----------------------------------------------------------------------

TEST_F(CacheTest, AnotherApplicationVersionClearsTheWholeCache) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "a", "A", 30));
    ASSERT_TRUE(TaskDataCache::StoreResponse("", "type.conf", "T", 30));
    // Changing the version between storing and loading plays an application update. Both entries
    // are still fresh, so only the version can clear them.
    setAppVersion("1.1.0");
    TaskDataCache::LoadCacheInfo();
    EXPECT_FALSE(exists(dataPath("a")));
    // An entry outside the "data" folder goes too, because the index lists it.
    EXPECT_FALSE(exists(writable + "type.conf"));
    EXPECT_FALSE(exists(dataPath("cache")));
    // The index in memory ends up wholly empty, without even the version member.
    EXPECT_EQ(TaskDataCache::GetCacheInfo(), Json::Value(Json::objectValue));
}

TEST_F(CacheTest, TheSameVersionKeepsFreshEntriesAndDropsTheRest) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "old", "O", 30));
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "young", "Y", 60));
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "vanished", "V", 30));
    std::filesystem::remove(dataPath("vanished"));
    Json::Value index = indexOnDisk();
    // With this the index holds one member of each kind: "old" expires exactly at the new time,
    // "young" lasts until 3600 s, "vanished" has no file, and "junk" is not an object.
    index["data/junk"] = 5;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    writeIndex(Json::writeString(compact, index) + "\n");

    FClock::setFixedNow(kNow + 1800);
    // Loads through the task helper, so the test also covers that this call reaches the cache's
    // index.
    ApiBaseTaskHelper::InitCacheInfo();
    const Json::Value& loaded = TaskDataCache::GetCacheInfo();
    EXPECT_TRUE(loaded.isMember("data/young"));
    EXPECT_FALSE(loaded.isMember("data/old"));
    EXPECT_FALSE(loaded.isMember("data/vanished"));
    EXPECT_FALSE(loaded.isMember("data/junk"));
    // The load must write its clean-up back, or the dropped members would return at the next
    // start.
    EXPECT_EQ(indexOnDisk(), loaded);
    EXPECT_FALSE(exists(dataPath("old")));
    EXPECT_TRUE(exists(dataPath("young")));
}

TEST_F(CacheTest, AnIndexWithoutVersionIsKeptAsItIs) {
    // The expiry of 2 is far in the past, yet member and file stay: with no version in the index,
    // the load neither clears nor expires anything.
    writeIndex("{\"data/k\":{\"build\":1,\"expired\":2}}\n");
    writeEntry("data/k", "K");
    TaskDataCache::LoadCacheInfo();
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/k"));
    EXPECT_TRUE(exists(dataPath("k")));
}

TEST_F(CacheTest, ACorruptIndexReadsAsEmptyAndIsOverwrittenByTheNextChange) {
    // Some texts do not parse, others are valid JSON that is not an object, and all must load as
    // an empty index. The binary text needs its length because it starts with a zero byte. The
    // 100000 brackets would exhaust the stack of a parser that recurses without a limit.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"cut short", "{\"data/x\":{\"build\":1700000000,\"expi"},
        {"binary", std::string("\x00\xff\xfe{\x01", 5)},
        {"an array", "[{\"data/x\":{}}]"},
        {"a string", "\"APP_VERSION\""},
        {"nested too deep", std::string(100000, '[')},
        {"two values", "{} {}"},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        writeIndex(text);
        // The entry file exists when the index is loaded, so a reader that salvaged "data/x" from
        // the damaged text would have something to serve.
        writeEntry("data/x", "X");
        TaskDataCache::LoadCacheInfo();
        EXPECT_EQ(TaskDataCache::GetCacheInfo(), Json::Value(Json::objectValue));
        EXPECT_FALSE(inquire("x"));

        // A damaged file must not block later writes: the next store replaces it with a valid
        // index.
        ASSERT_TRUE(TaskDataCache::StoreResponse("data", "y", "Y", 30));
        EXPECT_TRUE(indexOnDisk().isObject());
        EXPECT_TRUE(indexOnDisk().isMember("data/y"));
        TaskDataCache::ClearCache(true);
    }
}

TEST_F(CacheTest, MembersOfTheWrongShapeNeverServe) {
    writeEntry("data/a", "A");
    writeEntry("data/b", "B");
    writeEntry("data/c", "C");
    // A number in place of an object, an object without an expiry, an expiry that is text, and a
    // version that is not a string.
    writeIndex("{\"data/a\":7,\"data/b\":{\"build\":1},\"data/c\":{\"expired\":\"never\"},\"APP_VERSION\":1}\n");
    TaskDataCache::LoadCacheInfo();
    for (const char* key : {"a", "b", "c"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(inquire(key));
    }
}

TEST_F(CacheTest, EntryNamesCannotReachOutsideTheirPlace) {
    // A file beside the writable folder: for "/tmp/a/" this is "/tmp/a-victim".
    const std::string victim = writable.substr(0, writable.size() - 1) + "-victim";
    std::ofstream(victim) << "keep me";
    // From "data" the two steps up lead out of the cache folder and then out of the writable
    // folder, to the victim.
    const std::string name = "data/../../" + std::filesystem::path(victim).filename().string();
    // The two versions take different paths through the load. The current one meets a member that
    // expired long ago, the other one clears the whole cache, and neither may delete the victim.
    for (const char* version : {"1.0.0", "0.9.0"}) {
        SCOPED_TRACE(version);
        writeIndex(std::string("{\"") + name + "\":{\"build\":1,\"expired\":2},\"APP_VERSION\":\"" + version + "\"}\n");
        TaskDataCache::LoadCacheInfo();
        EXPECT_TRUE(exists(victim));
    }
    EXPECT_FALSE(TaskDataCache::StoreResponse("data", "../../escape", "E", 30));
    // Nor can an entry overwrite the index.
    const std::string index = readFile(dataPath("cache"));
    // An entry named "cache" in "data" would have the index's own path, so it is refused and the
    // index keeps its bytes.
    EXPECT_FALSE(TaskDataCache::StoreResponse("data", "cache", "{}", 30));
    EXPECT_EQ(readFile(dataPath("cache")), index);
    EXPECT_FALSE(exists(writable.substr(0, writable.size() - 1) + "-escape"));
    std::filesystem::remove(victim);
}

// -- Writes killed half way ---------------------------------------------------------------

TEST_F(CacheTest, AnIndexWriteKilledHalfWayLeavesThePreviousIndexForTheNextLoad) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "k1", "{\"one\":1}", 30));
    const std::string before = readFile(dataPath("cache"));

    std::vector<std::size_t> cut;
    // The hook gets the path and size of a write and returns how many bytes get through. Returning
    // the size unchanged lets other files pass whole, so only the index is cut.
    stage::FileUtils::setWriteFaultHook([&](const std::string& path, std::size_t size) {
        if (path != dataPath("cache")) return size;
        cut.push_back(size / 2);
        return size / 2;
    });
    TaskDataCache::StoreResponse("data", "k2", "{\"two\":2}", 30);
    // The hook is static and outlives the call, so it is taken out before anything else writes.
    stage::FileUtils::setWriteFaultHook({});
    // One store means one index write, and the check on its size proves that the write stopped
    // part way and not before the first byte.
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_GT(cut[0], 0u);

    EXPECT_EQ(readFile(dataPath("cache")), before);
    // No half-written temporary file is left beside it.
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", "k1", "k2"}));

    TaskDataCache::LoadCacheInfo();
    std::string text;
    EXPECT_TRUE(inquire("k1", &text));
    EXPECT_EQ(text, "{\"one\":1}");
    // The surviving index does not list "k2", so its complete file is not served.
    EXPECT_FALSE(inquire("k2"));
}

TEST_F(CacheTest, AnEntryWriteKilledHalfWayLeavesThePreviousEntry) {
    ASSERT_TRUE(TaskDataCache::StoreResponse("data", "k1", "{\"first\":true}", 30));
    const Json::Value indexBefore = indexOnDisk();
    // Moving the clock would give a renewed member new times, so the equal index below proves that
    // the failed store left the member alone.
    FClock::setFixedNow(kNow + 60);
    stage::FileUtils::setWriteFaultHook([&](const std::string& path, std::size_t size) {
        return path == dataPath("k1") ? size / 2 : size;
    });
    // When the entry itself cannot be written the store reports failure and leaves the index as it
    // was, so the old text stays with its old expiry.
    EXPECT_FALSE(TaskDataCache::StoreResponse("data", "k1", "{\"second\":true}", 30));
    stage::FileUtils::setWriteFaultHook({});

    EXPECT_EQ(readFile(dataPath("k1")), "{\"first\":true}");
    EXPECT_EQ(indexOnDisk(), indexBefore);
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", "k1"}));
}

TEST_F(CacheTest, AKilledIndexWriteUnderTheDispatcherStillServesThePreviousAnswerAfterRestart) {
    issue(Task());
    ASSERT_TRUE(runUntilDelivered(1));
    // Copied now, to be compared with what the cache serves after the reload.
    const Json::Value first = delivered[0].result;

    // The refreshed answer's index write dies; the entry file itself is replaced.
    stage::FileUtils::setWriteFaultHook([&](const std::string& path, std::size_t size) {
        return path == dataPath("cache") ? size / 3 : size;
    });
    Task refresh;
    refresh.refresh = true;
    refresh.key = "k2";
    issue(refresh);
    ASSERT_TRUE(runUntilDelivered(2));
    stage::FileUtils::setWriteFaultHook({});

    // Loading again plays the restart: memory is replaced by the index on disk, which lists "k1"
    // but not "k2", since the write that would have added "k2" was cut to a third.
    TaskDataCache::LoadCacheInfo();
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/k1"));
    EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember("data/k2"));
    EXPECT_EQ(issue(Task()), 0);
    ASSERT_TRUE(runUntilDelivered(3));
    EXPECT_EQ(delivered[2].result, first);
}

// -- What a stopped process leaves --------------------------------------------------------

TEST_F(CacheTest, EntryFilesTheIndexDoesNotListAreRemovedAtLoad) {
    // A stop between an entry's write and its index member's leaves the entry unlisted.
    const long later = kNow + 3600;
    writeIndex("{\"APP_VERSION\":\"1.0.0\",\"data/kept\":{\"build\":" + std::to_string(kNow) +
               ",\"expired\":" + std::to_string(later) + "}}\n");
    writeEntry("data/kept", "{\"kept\":1}");
    writeEntry("data/orphan", "{\"orphan\":1}");
    // An unlisted file goes whatever its name or content; pictures in the cache folder are no
    // exception.
    writeEntry("data/5f1e.png", "picture");
    // Another process's write still going on is the file layer's to judge.
    writeEntry("data/.cache.tmp-Ab12Cd", "half");
    // Outside the cache folder nothing is touched.
    writeEntry("UserDefault.txt", "store");
    writeEntry("unlisted", "x");

    TaskDataCache::LoadCacheInfo();
    // The unlisted entry and the picture are gone, while the index, the listed entry and the
    // temporary file remain.
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", "kept", ".cache.tmp-Ab12Cd"}));
    EXPECT_TRUE(exists(writable + "UserDefault.txt"));
    EXPECT_TRUE(exists(writable + "unlisted"));
    std::string text;
    EXPECT_TRUE(inquire("kept", &text));
    EXPECT_EQ(text, "{\"kept\":1}");

    // An unreadable index lists nothing: every entry goes with it.
    writeIndex("{\"APP_VERSION\":");
    TaskDataCache::LoadCacheInfo();
    // The entry kept by the first load goes now, while the unreadable index file itself stays in
    // place.
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", ".cache.tmp-Ab12Cd"}));
}

TEST_F(CacheTest, IndexMembersWhoseEntryIsGoneAreDroppedAtLoadAndTheIndexRewritten) {
    // A stop between an entry's removal and the index's rewrite leaves a member alone.
    const std::string times = "{\"build\":" + std::to_string(kNow) + ",\"expired\":" + std::to_string(kNow + 3600) + "}";
    writeIndex("{\"APP_VERSION\":\"1.0.0\",\"data/kept\":" + times + ",\"data/gone\":" + times + "}\n");
    writeEntry("data/kept", "{\"kept\":1}");

    TaskDataCache::LoadCacheInfo();
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/kept"));
    EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember("data/gone"));
    // Checked on disk as well as in memory, since a load that cleaned only memory would meet the
    // same member at every start.
    EXPECT_FALSE(indexOnDisk().isMember("data/gone"));
    EXPECT_TRUE(indexOnDisk().isMember("data/kept"));
    std::string text;
    EXPECT_FALSE(inquire("gone", &text));
    EXPECT_TRUE(inquire("kept", &text));
}

TEST_F(CacheTest, AFullDiskTakesTheOldestEntriesFirstAndOnlyAsManyAsNeeded) {
    // Stored one a minute apart, 100 bytes each.
    const std::string body(100, 'x');
    for (const char* key : {"oldest", "older", "newer", "newest"}) {
        ASSERT_TRUE(TaskDataCache::StoreResponse("data", key, body, 60));
        // Sets the stored entries a minute apart, which gives them their order of age. With a
        // lifetime of 60 minutes none expires during the test.
        FClock::setFixedNow(FClock::now() + 60);
    }
    writeEntry("UserDefault.txt", "store");
    // "oldest" frees 100 bytes, which is less than 150, so "older" goes too and makes 200; there
    // it stops.
    ASSERT_TRUE(TaskDataCache::FreeOldestEntries(150));
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", "newer", "newest"}));
    EXPECT_FALSE(indexOnDisk().isMember("data/oldest"));
    EXPECT_TRUE(indexOnDisk().isMember("data/newer"));
    EXPECT_TRUE(exists(writable + "UserDefault.txt"));
    // At least one goes whatever is asked; with nothing left nothing is freed.
    ASSERT_TRUE(TaskDataCache::FreeOldestEntries(0));
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache", "newest"}));
    // Asks for far more than is stored. Freeing the last entry still counts as success, and only
    // the next call, which finds nothing to free, answers false.
    ASSERT_TRUE(TaskDataCache::FreeOldestEntries(1u << 30));
    EXPECT_FALSE(TaskDataCache::FreeOldestEntries(1));
    EXPECT_EQ(filesIn("data"), (std::set<std::string>{"cache"}));
}

TEST_F(CacheTest, ANewVersionClearsEvenTheEntriesTheIndexNoLongerListed) {
    // "old" would stay fresh for another 60 s, so only the version, 0.9 against the running 1.0.0,
    // can remove it.
    writeIndex("{\"APP_VERSION\":\"0.9\",\"data/old\":{\"build\":1,\"expired\":" + std::to_string(kNow + 60) + "}}\n");
    writeEntry("data/old", "{}");
    writeEntry("data/forgotten", "{}");
    TaskDataCache::LoadCacheInfo();
    // The folder is empty: the unlisted entry and the index file went along with the listed one.
    EXPECT_TRUE(filesIn("data").empty());
    EXPECT_EQ(TaskDataCache::GetCacheInfo().size(), 0u);
}

TEST_F(CacheTest, ADamagedMemberWhoseNameHoldsANulTakesNoOtherEntryWithIt) {
    const std::string fresh = "{\"build\":" + std::to_string(kNow) + ",\"expired\":" + std::to_string(kNow + 600) + "}";
    // The JSON escape puts a zero byte in the second name. Cut at that byte it reads "data/k", so
    // dropping the damaged member by such a name would take the good entry with it.
    writeIndex("{\"APP_VERSION\":\"1.0.0\",\"data/k\":" + fresh + ",\"data/k\\u0000x\":\"text\"}\n");
    writeEntry("data/k", "{\"k\":1}");
    TaskDataCache::LoadCacheInfo();
    EXPECT_TRUE(TaskDataCache::GetCacheInfo().isMember("data/k"));
    // The two members left are "data/k" and APP_VERSION; the damaged one, whose value is text, was
    // dropped.
    EXPECT_EQ(TaskDataCache::GetCacheInfo().size(), 2u);
    EXPECT_TRUE(inquire("k"));
}

}  // namespace
