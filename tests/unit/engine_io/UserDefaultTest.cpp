/*
 * Exercises a persistent key and value store end to end: values go in through typed setters,
 * `flush` writes them to a file, `purge` forgets the memory copy, and getters read the file again.
 * The store and `FileUtils` are singletons shared by all the tests, so the fixture points the
 * writable path at its own temporary directory and purges before and after each one. The failure
 * cases go round the setters, either by writing raw bytes to the store's path or by installing a
 * hook that cuts a write short.
 */
#include "engine/io/UserDefault.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "unit/engine_io/IoTestSupport.h"

using stage::FileUtils;
using stage::LogLevel;
using stage::UserDefault;

namespace {

// `dir` is a member, so it is destroyed only after `TearDown` has run; the last purge therefore
// happens while the directory still exists.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setWritablePath(dir.path());
        // The singleton outlives each test, so entries an earlier test left in memory would
        // otherwise be seen here.
        store.purge();
    }
    void TearDown() override {
        // Cleared here as well because a failed ASSERT leaves a test early, and the hook may hold
        // references to that test's locals.
        FileUtils::setWriteFaultHook(nullptr);
        store.purge();
    }
    // What a new process would see.
    void restart() { store.purge(); }

    iotest::TempDir dir;
    UserDefault& store = UserDefault::getInstance();
};

TEST_F(UserDefaultTest, TypedValuesSurviveARestart) {
    store.setStringForKey("VexoLiveFirstEnter", "done");
    store.setIntegerForKey("ORXReLogin", -42);
    store.setIntegerForKey("big", std::numeric_limits<int>::max());
    store.setBoolForKey("yes", true);
    store.setBoolForKey("no", false);
    // The floating-point values are compared exactly after the restart, so the stored text needs
    // enough digits to rebuild the same bits: up to 9 significant digits for a float and 17 for a
    // double. 5e-324 is the smallest positive double, which a fixed number of decimals would turn
    // into 0.
    store.setFloatForKey("ratio", 0.1f);
    store.setDoubleForKey("precise", 1.0 / 3.0);
    store.setDoubleForKey("tiny", 5e-324);
    ASSERT_TRUE(store.flush());

    restart();
    EXPECT_EQ(store.getStringForKey("VexoLiveFirstEnter"), "done");
    EXPECT_EQ(store.getIntegerForKey("ORXReLogin"), -42);
    EXPECT_EQ(store.getIntegerForKey("big"), std::numeric_limits<int>::max());
    // Each default is the opposite of the stored value, so a lost key can't pass as a correct
    // read.
    EXPECT_TRUE(store.getBoolForKey("yes", false));
    EXPECT_FALSE(store.getBoolForKey("no", true));
    EXPECT_EQ(store.getFloatForKey("ratio"), 0.1f);
    EXPECT_EQ(store.getDoubleForKey("precise"), 1.0 / 3.0);
    EXPECT_EQ(store.getDoubleForKey("tiny"), 5e-324);
    EXPECT_EQ(store.getStringForKey("ORXReLogin"), "-42");  // everything is text underneath
}

TEST_F(UserDefaultTest, MissingOrMistypedValuesGiveTheDefault) {
    store.setStringForKey("text", "abc");
    // A parser that stops at the first non-digit would return 12; the whole text has to be a
    // number, or the default 7 comes back.
    store.setStringForKey("number with tail", "12abc");
    store.setStringForKey("empty", "");
    EXPECT_EQ(store.getStringForKey("absent"), "");
    EXPECT_EQ(store.getStringForKey("absent", "N"), "N");
    EXPECT_EQ(store.getStringForKey("empty", "N"), "");  // present, so not the default
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("text", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("number with tail", 7), 7);
    EXPECT_EQ(store.getIntegerForKey("empty", 7), 7);
    // Asked with both defaults, since a fixed answer for unreadable text would satisfy only one of
    // the two.
    EXPECT_TRUE(store.getBoolForKey("text", true));
    EXPECT_FALSE(store.getBoolForKey("text", false));
    EXPECT_EQ(store.getFloatForKey("text", 2.5f), 2.5f);
    EXPECT_EQ(store.getDoubleForKey("absent", -1.0), -1.0);
    EXPECT_FALSE(store.hasKey("absent"));
    EXPECT_TRUE(store.hasKey("empty"));
}

TEST_F(UserDefaultTest, AnyTextRoundTrips) {
    // Keys and values that would upset a file of `key=value` lines unless they are escaped: line
    // breaks, `=`, backslashes, outer spaces and an empty key. The length 13 in "control" covers
    // the 12 characters written plus the literal's closing NUL, so that value has one NUL in the
    // middle and one at the end.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"chinese", "繁體中文：頻道、節目表"},
        {"quotes", "\"double\" and 'single'"},
        {"markup", "<key>value</key> & &amp; <![CDATA[x]]>"},
        {"lines", "one\ntwo\r\nthree\rfour\n"},
        {"tabs and spaces", "\t leading and trailing \t "},
        {"escapes", "\\x41 is not A, \\ is a backslash, = is equal"},
        {"json", "{\"a\":[1,2,{\"b\":\"c\"}]}"},
        {"control", std::string("nul\0inside\x01\x7f", 13)},
        {"empty", ""},
        {"key=with\nodd \"bytes\" 鍵", "value"},
        {"", "empty key"},
    };
    for (const auto& [key, value] : entries) store.setStringForKey(key, value);
    ASSERT_TRUE(store.flush());

    restart();
    // The marker default tells a lost key apart from the "empty" entry, whose correct value is
    // itself an empty string.
    for (const auto& [key, value] : entries) EXPECT_EQ(store.getStringForKey(key, "<default>"), value) << key;
}

TEST_F(UserDefaultTest, OnlyFlushedValuesSurvive) {
    store.setStringForKey("kept", "1");
    ASSERT_TRUE(store.flush());
    store.setStringForKey("lost", "2");
    store.setStringForKey("kept", "changed");
    // Purging drops pending changes without writing them, so "kept" goes back to 1 and "lost" is
    // gone.
    restart();
    EXPECT_EQ(store.getStringForKey("kept"), "1");
    EXPECT_FALSE(store.hasKey("lost"));

    // A deletion is a pending change like any other and needs its own flush to outlast the
    // restart.
    store.deleteValueForKey("kept");
    ASSERT_TRUE(store.flush());
    restart();
    EXPECT_FALSE(store.hasKey("kept"));
}

TEST_F(UserDefaultTest, CrashDuringFlushKeepsThePreviousStore) {
    store.setStringForKey("PUSHCLOSEN", "N");
    store.setStringForKey("PUSHLOGID", "{}");
    ASSERT_TRUE(store.flush());
    const std::string before = iotest::readFile(UserDefault::getFilePath());

    std::string faultedPath;
    // Returning half the size makes the write stop part way, as a crash would.
    FileUtils::setWriteFaultHook([&](const std::string& path, std::size_t size) {
        faultedPath = path;
        return size / 2;
    });
    store.setStringForKey("PUSHCLOSEN", "Y");
    store.setStringForKey("PUSHLOGID", "{\"12\":\"\"}");
    EXPECT_FALSE(store.flush());
    // Shows that the failure came from the hook on the store's own file and not from some other
    // cause.
    EXPECT_EQ(faultedPath, UserDefault::getFilePath());
    // Byte equality means that the interrupted write never touched the previous file.
    EXPECT_EQ(iotest::readFile(UserDefault::getFilePath()), before);
    // The change is still pending and reaches the disk once writing works again.
    EXPECT_EQ(store.getStringForKey("PUSHCLOSEN"), "Y");
    FileUtils::setWriteFaultHook(nullptr);
    EXPECT_TRUE(store.flush());
    restart();
    EXPECT_EQ(store.getStringForKey("PUSHCLOSEN"), "Y");

    // A crash and then a real restart: the last complete store is what is read.
    FileUtils::setWriteFaultHook([](const std::string&, std::size_t size) { return size - 1; });
    // A write just one byte short counts as failed too. The pending "N" is then lost in the
    // restart, and the "Y" flushed earlier is read.
    store.setStringForKey("PUSHCLOSEN", "N");
    EXPECT_FALSE(store.flush());
    restart();
    EXPECT_EQ(store.getStringForKey("PUSHCLOSEN"), "Y");
    EXPECT_EQ(store.getStringForKey("PUSHLOGID"), "{\"12\":\"\"}");
}

TEST_F(UserDefaultTest, ADamagedStoreReadsAsEmptyWithAWarning) {
    // The smallest good file: a header with the format version, one entry, and an end line whose
    // number matches the count of entries.
    const std::string valid = "vexo-settings 1\nkey=value\nend 1\n";
    // Each case breaks one rule of the format. Cutting three characters from `valid` removes the
    // space, the 1 and the line break, leaving a bare `end`. An empty file counts as damage,
    // unlike an absent one.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty file", ""},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"another format", "<?xml version=\"1.0\"?><root><key>value</key></root>"},
        {"cut before the end line", "vexo-settings 1\nkey=value\n"},
        {"cut inside a line", valid.substr(0, valid.size() - 3)},
        {"wrong count", "vexo-settings 1\nkey=value\nend 2\n"},
        {"line without separator", "vexo-settings 1\nkeyvalue\nend 1\n"},
        {"bad escape", "vexo-settings 1\nkey=\\q1\nend 1\n"},
        {"short escape", "vexo-settings 1\nkey=\\x4\nend 1\n"},
        {"raw tab", "vexo-settings 1\nkey=a\tb\nend 1\n"},
        {"unknown version", "vexo-settings 2\nkey=value\nend 1\n"},
        {"text after the end line", valid + "more=1\n"},
    };
    for (const auto& [what, content] : damaged) {
        iotest::writeFile(UserDefault::getFilePath(), content);
        iotest::LogCapture log;
        store.reload();
        // Several cases hold an intact `key=value` line, yet nothing may be salvaged from a file
        // that fails as a whole.
        EXPECT_FALSE(store.hasKey("key")) << what;
        EXPECT_EQ(store.getStringForKey("key", "default"), "default") << what;
        // Exactly one warning per reload; the two lookups before this must not add more.
        EXPECT_EQ(log.count(LogLevel::Warn, "UserDefault"), 1) << what;
    }

    // The next flush replaces the damaged file with a good one.
    store.setStringForKey("fresh", "start");
    ASSERT_TRUE(store.flush());
    iotest::LogCapture log;
    restart();
    EXPECT_EQ(store.getStringForKey("fresh"), "start");
    EXPECT_TRUE(log.lines.empty());

    // The reference file itself is read as it should be.
    iotest::writeFile(UserDefault::getFilePath(), valid);
    store.reload();
    EXPECT_EQ(store.getStringForKey("key"), "value");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UserDefaultTest, NoFileMeansEmptyWithoutAWarning) {
    iotest::LogCapture log;
    store.reload();
    EXPECT_FALSE(store.hasKey("VexoAccount"));
    EXPECT_TRUE(store.flush());  // nothing changed, nothing to write
    // Flushing an unchanged store leaves no file behind.
    EXPECT_FALSE(FileUtils::getInstance().isFileExist(UserDefault::getFilePath()));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(UserDefaultTest, TheStoreBelongsToTheWritableDirectory) {
    store.setStringForKey("where", "first");
    ASSERT_TRUE(store.flush());

    iotest::TempDir other;
    FileUtils::getInstance().setWritablePath(other.path());
    // There is no purge or reload here: the change of path alone has to make the store switch
    // files.
    EXPECT_FALSE(store.hasKey("where"));
    store.setStringForKey("where", "second");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault::getFilePath(), other / "UserDefault.txt");

    // Set back before `other` goes out of scope, so the path never names a directory that is gone.
    // The first value is still there because it was flushed before the switch.
    FileUtils::getInstance().setWritablePath(dir.path());
    EXPECT_EQ(store.getStringForKey("where"), "first");
}

}  // namespace
