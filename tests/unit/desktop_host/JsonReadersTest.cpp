// Every reader of a JSON text, fed a document nested deeper than any reader goes and one
// that breaks off: none throws or crashes, the ones that report say clearly what is wrong
// and name the file, and the others fall back to their defaults.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/FUtils.h"
#include "Classes/net/ServiceSettings.h"
#include "Classes/net/TaskDataCache.h"
#include "Classes/platform/PushNotification.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "host/desktop/DeviceFile.h"
#include "service/CatalogJson.h"

namespace {

// The brackets balance, so depth is the only thing wrong with this text: kMaxJsonDepth + 50 arrays
// inside one object.
std::string deep(const char* member) {
    const int levels = FUtils::JSON::kMaxJsonDepth + 50;
    return "{\"" + std::string(member) + "\": " + std::string(levels, '[') + std::string(levels, ']') + "}";
}

std::string cut(const char* member) { return "{\"" + std::string(member) + "\": \"http://127.0.0.1/"; }

struct Document {
    const char* name;
    std::string text;
    const char* says;  // what the reader's message must contain
};

class JsonReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vexo-json-readers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The writable path is a subdirectory of the resource root. Files for the two lookups
        // therefore go to different places: "w/data/cache" for stored data, "PushConfig" directly
        // in dir.
        stage::FileUtils::getInstance().setWritablePath(dir + "/w");
        stage::FileUtils::getInstance().setResourceRoot(dir);
        stage::UserDefault::getInstance().purge();
    }
    void TearDown() override {
        // The store and the cache outlive a single test, so they are emptied here as well, or
        // damaged text left by one test could reach the next.
        stage::UserDefault::getInstance().purge();
        TaskDataCache::ClearCache(false);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<Document> documents(const char* member) {
        return {{"deep", deep(member), "nested more than 1000 levels deep"}, {"cut", cut(member), "Line 1"}};
    }

    std::string dir;
};

TEST_F(JsonReadersTest, TheCheckedParserReportsDepthAndBreaksWithoutThrowing) {
    for (const Document& d : documents("a")) {
        SCOPED_TRACE(d.name);
        // Starting from 7 makes the null check below mean something: the parser has to reset the
        // value on failure, not just leave it untouched.
        Json::Value root(7);
        std::string error;
        EXPECT_FALSE(FUtils::JSON::parseText(d.text, root, &error));
        EXPECT_TRUE(root.isNull());
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
    }
    // Exactly as deep as allowed still reads.
    const int levels = FUtils::JSON::kMaxJsonDepth - 1;
    Json::Value root;
    // One level below the constant passes here while deep() at 50 above it fails, so the two tests
    // hold the limit from both sides.
    EXPECT_TRUE(FUtils::JSON::parseText(std::string(levels, '[') + std::string(levels, ']'), root));
}

TEST_F(JsonReadersTest, FilesNamedOnTheCommandLineAreRefusedWithTheFileAndTheReason) {
    for (const Document& d : documents("ContentApiBaseUrl")) {
        SCOPED_TRACE(d.name);
        const std::string path = write(std::string(d.name) + ".json", d.text);
        std::string error;
        ServiceSettings settings;
        // This reader is handed the text and uses the path just for its message, while the two
        // below open the file themselves. That is why the same text is also written to disk.
        EXPECT_FALSE(ServiceSettings::parse(d.text, path, settings, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(d.says), std::string::npos) << error;

        Json::Value device;
        // Cleared before the next reader runs, so that a message left by the previous one cannot
        // satisfy its checks.
        error.clear();
        EXPECT_FALSE(desktop::readDeviceFile(path, device, error));
        EXPECT_NE(error.find("device file " + path), std::string::npos) << error;
        EXPECT_NE(error.find(d.says), std::string::npos) << error;

        Json::Value catalogue;
        error.clear();
        EXPECT_FALSE(CatalogJson::readFile(path, catalogue, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(d.says), std::string::npos) << error;
    }
}

TEST_F(JsonReadersTest, StoredTextsThatCannotBeReadFallBackToTheirDefaults) {
    // The member is named like a cache entry, so a reader that kept part of a broken document
    // would show up as a "data/k" entry in the index.
    for (const Document& d : documents("data/k")) {
        SCOPED_TRACE(d.name);
        // The cache index reads as empty.
        stage::FileUtils::getInstance().createDirectory(dir + "/w/data");
        // An ofstream does not create directories, so w/data has to exist before this write.
        write("w/data/cache", d.text);
        TaskDataCache::LoadCacheInfo();
        EXPECT_TRUE(TaskDataCache::GetCacheInfo().isObject());
        EXPECT_FALSE(TaskDataCache::GetCacheInfo().isMember("data/k"));

        // The pending push ids read as none, and a new one is still kept.
        stage::UserDefault& store = stage::UserDefault::getInstance();
        store.setStringForKey(SettingsKeys::kPushLogId, d.text);
        EXPECT_EQ(PushNotification::RemoveChannelPushLogId(""), "");
        PushNotification::AddChannelPushLogId("p7");
        // Getting back exactly "p7" shows two things: adding works on top of an unreadable stored
        // value, and nothing of that value is carried along with the new id.
        EXPECT_EQ(PushNotification::RemoveChannelPushLogId(""), "p7");

        // "PushConfig" gives no configuration.
        PushNotification::ResetForTests();
        write("PushConfig", d.text);
        EXPECT_FALSE(PushNotification::ServiceRegister());
    }
}

}  // namespace
