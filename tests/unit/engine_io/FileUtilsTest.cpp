/*
 * Drives the one shared FileUtils object against real temporary folders: name lookup, whole-file
 * reads, folder operations and atomic writes that are made to fail on purpose. As that object
 * outlives a test, the fixture points it at fresh folders before each test and drops hooks and
 * paths after it. Faults are injected through two static callbacks: one is given the target path
 * and byte count and returns how many bytes get through, the other is asked to free space before a
 * retry. Outcomes are read back from disk as well as from return values, so stray temporary files
 * show up too.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "unit/engine_io/IoTestSupport.h"

using stage::FileUtils;

namespace {

// The three folders are separate trees: nothing in `outside` can be reached by a name relative to
// `root`. They are removed only after TearDown has run, when their destructors do it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(root.path());
        // With no search paths a bare name is looked up in the root alone; tests that need more
        // folders add them.
        files.setSearchPaths({});
        files.setWritablePath(writable.path());
    }
    void TearDown() override {
        // The hooks are static and the tests' lambdas capture locals by reference. If a failed
        // ASSERT leaves a test early, a hook still installed would point at dead variables, so
        // both are cleared here.
        FileUtils::setWriteFaultHook(nullptr);
        FileUtils::setSpaceReliever(nullptr);
        files.setSearchPaths({});
        files.setResourceRoot("");
    }

    FileUtils& files = FileUtils::getInstance();
    iotest::TempDir root;
    iotest::TempDir outside;
    iotest::TempDir writable;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    iotest::writeFile(root / "a.txt", "root a");
    iotest::writeFile(root / "e.txt", "root e");
    iotest::writeFile(root / "sp1/a.txt", "sp1 a");
    iotest::writeFile(root / "sp1/b.txt", "sp1 b");
    iotest::writeFile(root / "sp2/b.txt", "sp2 b");
    iotest::writeFile(root / "sp2/c.txt", "sp2 c");
    iotest::writeFile(root / "sp2/sub/f.txt", "sp2 f");
    iotest::writeFile(outside / "d.txt", "outside d");
    // A folder with a file's name does not hide the file further down.
    std::filesystem::create_directories(root / "sp1/g.png");
    iotest::writeFile(root / "g.png", "root g");

    files.addSearchPath("sp1");
    // The trailing slash is dropped on entry: the list below holds "sp2", and adding "sp2" later
    // counts as a duplicate.
    files.addSearchPath("sp2/");
    files.addSearchPath(outside.path());
    files.addSearchPath("sp1");  // already listed: no change

    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a.txt", root / "sp1/a.txt"},  {"b.txt", root / "sp1/b.txt"}, {"c.txt", root / "sp2/c.txt"},
        {"d.txt", outside / "d.txt"},   {"e.txt", root / "e.txt"},     {"sub/f.txt", root / "sp2/sub/f.txt"},
        {"g.png", root / "g.png"},      {"missing.txt", ""},           {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;

    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{"sp1", "sp2", outside.path()}));

    files.addSearchPath("sp2", /*front=*/true);  // listed already: stays where it is
    EXPECT_EQ(files.fullPathForFilename("b.txt"), root / "sp1/b.txt");
    // b.txt was resolved to sp1 a moment ago and must now come from sp2, so no earlier lookup
    // result may outlive a change of the list.
    files.setSearchPaths({"sp2", "sp1"});
    EXPECT_EQ(files.fullPathForFilename("b.txt"), root / "sp2/b.txt");
    // The call above replaced the whole list and so dropped this folder; it is therefore new again
    // and does go to the front.
    files.addSearchPath(outside.path(), /*front=*/true);
    EXPECT_EQ(files.getSearchPaths().front(), outside.path());
}

TEST_F(FileUtilsTest, AbsolutePathsPassThroughAndExistenceMeansARegularFile) {
    // An absolute path comes back unchanged even when nothing is there, so a non-empty result does
    // not prove that the file exists.
    std::string missing = outside / "nothing-here.png";
    EXPECT_EQ(files.fullPathForFilename(missing), missing);
    EXPECT_FALSE(files.isFileExist(missing));
    EXPECT_FALSE(files.isFileExist(outside.path()));
    EXPECT_TRUE(files.isDirectoryExist(outside.path()));

    iotest::writeFile(outside / "x.bin", "x");
    EXPECT_TRUE(files.isFileExist(outside / "x.bin"));
    iotest::writeFile(root / "y.bin", "y");
    // A relative name goes through the same lookup before its existence is tested.
    EXPECT_TRUE(files.isFileExist("y.bin"));
    EXPECT_FALSE(files.isFileExist("z.bin"));
}

TEST_F(FileUtilsTest, WholeFileReads) {
    // The length is passed because the constructor would otherwise stop at the zero byte and keep
    // only "a". The five bytes cover a zero, a value above 127 and a newline, which a text-mode
    // read could damage.
    std::string binary("a\0b\xff\n", 5);
    iotest::writeFile(root / "data.bin", binary);
    iotest::writeFile(root / "empty.bin", "");

    std::vector<unsigned char> bytes;
    EXPECT_TRUE(files.getFileData("data.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);
    EXPECT_EQ(files.getStringFromFile("data.bin"), binary);
    EXPECT_EQ(files.getFileData(root / "data.bin").size(), 5u);

    // Reading an empty file succeeds; only the return value sets it apart from a missing one. The
    // buffer still held five bytes, so it must have been emptied.
    EXPECT_TRUE(files.getFileData("empty.bin", bytes));
    EXPECT_TRUE(bytes.empty());

    // Filled beforehand to show that a failed read clears the buffer and leaves no old bytes for
    // the caller.
    bytes = {1, 2, 3};
    EXPECT_FALSE(files.getFileData("missing.bin", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(files.getFileData(root.path(), bytes));  // a folder is not a file
    // The forms that return the content have no success flag: a missing file looks just like an
    // empty one.
    EXPECT_TRUE(files.getFileData("missing.bin").empty());
    EXPECT_EQ(files.getStringFromFile("missing.bin"), "");
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndIsCreated) {
    // Neither level exists yet, so the parents have to be created as well.
    std::string nested = writable / "deeper/still";
    files.setWritablePath(nested);
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(files.isDirectoryExist(nested));

    files.setWritablePath(nested + "///");
    EXPECT_EQ(files.getWritablePath(), nested + "/");

    // Removed behind our back: made again when next asked for.
    std::filesystem::remove_all(nested);
    // The getter touches the disk: it creates the folder again if it has gone.
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(files.isDirectoryExist(nested));
}

TEST_F(FileUtilsTest, DirectoryAndFileOperations) {
    EXPECT_TRUE(files.createDirectory(writable / "a/b/c"));
    EXPECT_TRUE(files.isDirectoryExist(writable / "a/b/c"));
    EXPECT_TRUE(files.createDirectory(writable / "a/b/c"));  // already there
    iotest::writeFile(writable / "file", "f");
    // "file" is a regular file and cannot serve as a parent folder.
    EXPECT_FALSE(files.createDirectory(writable / "file/sub"));

    EXPECT_TRUE(files.renameFile(writable / "file", writable / "a/moved"));
    EXPECT_EQ(iotest::readFile(writable / "a/moved"), "f");
    // The source was moved away two steps earlier, so there is nothing left to rename.
    EXPECT_FALSE(files.renameFile(writable / "file", writable / "again"));
    EXPECT_TRUE(files.removeFile(writable / "a/moved"));
    EXPECT_FALSE(files.removeFile(writable / "a/moved"));
}

// The contents shrink from 5 bytes to 3 to 0, so a tail left over from an older version would be
// noticed. The listing at the end proves that no temporary file stays beside the target.
TEST_F(FileUtilsTest, AtomicWriteReplacesTheTarget) {
    std::string target = writable / "store.bin";
    EXPECT_TRUE(files.writeFileAtomically(target, std::string("first")));
    EXPECT_EQ(iotest::readFile(target), "first");
    EXPECT_TRUE(files.writeFileAtomically(target, std::vector<unsigned char>{'2', 'n', 'd'}));
    EXPECT_EQ(iotest::readFile(target), "2nd");
    EXPECT_TRUE(files.writeFileAtomically(target, std::string()));
    EXPECT_EQ(iotest::readFile(target), "");
    EXPECT_EQ(iotest::listDir(writable.path()), std::vector<std::string>{"store.bin"});
}

TEST_F(FileUtilsTest, AtomicWriteFailuresLeaveTheTargetAlone) {
    iotest::LogCapture log;
    // Missing parent folders are not created by a write; the caller has to do that first.
    EXPECT_FALSE(files.writeFileAtomically(writable / "no/such/folder/file", std::string("x")));
    EXPECT_FALSE(files.writeFileAtomically("", std::string("x")));
    EXPECT_FALSE(files.writeFileAtomically(writable.path() + "/", std::string("x")));

    // A folder in the way of the rename.
    files.createDirectory(writable / "occupied");
    // The listing below shows that the temporary file is removed when the final rename fails, not
    // only when the writing does.
    iotest::writeFile(writable / "occupied/inside", "keep");
    EXPECT_FALSE(files.writeFileAtomically(writable / "occupied", std::string("x")));
    EXPECT_EQ(iotest::readFile(writable / "occupied/inside"), "keep");
    EXPECT_EQ(iotest::listDir(writable.path()), std::vector<std::string>{"occupied"});
}

TEST_F(FileUtilsTest, CrashAtAnyPointOfAWriteKeepsThePreviousContent) {
    std::string target = writable / "settings";
    const std::string previous = "previous content";
    const std::string next = "the next content, somewhat longer";
    ASSERT_TRUE(files.writeFileAtomically(target, previous));

    std::vector<std::pair<std::string, std::size_t>> asked;
    // `next` has 33 bytes, so the cuts run from 0, nothing written, to 32, all but the last byte.
    for (std::size_t cut = 0; cut < next.size(); ++cut) {
        FileUtils::setWriteFaultHook([&, cut](const std::string& path, std::size_t size) {
            asked.emplace_back(path, size);
            return cut;
        });
        EXPECT_FALSE(files.writeFileAtomically(target, next)) << cut;
        EXPECT_EQ(iotest::readFile(target), previous) << cut;
        EXPECT_EQ(iotest::listDir(writable.path()), std::vector<std::string>{"settings"}) << cut;
    }
    // One hook call per write: a failed write is not repeated while no space reliever is set. The
    // hook is given the final target, not the temporary name.
    ASSERT_EQ(asked.size(), next.size());
    EXPECT_EQ(asked.front(), std::make_pair(target, next.size()));

    // A hook that lets every byte through is no fault; an empty one is none either.
    FileUtils::setWriteFaultHook([](const std::string&, std::size_t size) { return size; });
    EXPECT_TRUE(files.writeFileAtomically(target, next));
    EXPECT_EQ(iotest::readFile(target), next);
    FileUtils::setWriteFaultHook(nullptr);
    EXPECT_TRUE(files.writeFileAtomically(target, previous));
    EXPECT_EQ(iotest::readFile(target), previous);
}

TEST_F(FileUtilsTest, CrashOnTheFirstWriteLeavesNoTarget) {
    // 7 of the 14 bytes get through. With no earlier version to fall back on, the folder must end
    // up empty.
    FileUtils::setWriteFaultHook([](const std::string&, std::size_t size) { return size / 2; });
    EXPECT_FALSE(files.writeFileAtomically(writable / "fresh", std::string("never complete")));
    EXPECT_TRUE(iotest::listDir(writable.path()).empty());
}

TEST_F(FileUtilsTest, AFailedWriteIsTriedOnceMoreAfterTheRelieverFreedSpace) {
    struct Case {
        const char* name;
        int failingAttempts;  // writes that do not reach the disk
        bool frees;           // the reliever finds something to free
        bool written;
        int relieved;
    };
    // The reliever's own write also counts as an attempt. In "full for good" attempt 1 is the
    // write, 2 the cache index and 3 the retry, all within the 5 that fail. In "full, then room"
    // only attempt 1 fails, so the retry, attempt 3, succeeds.
    const Case cases[] = {
        {"full, then room", 1, true, true, 1},
        {"full, nothing to free", 1, false, false, 1},
        {"full for good", 5, true, false, 1},
        {"room", 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = writable / "store";
        // Puts the old content back for each case, while no hook is installed.
        ASSERT_TRUE(files.writeFileAtomically(target, std::string("previous")));
        int attempts = 0;
        FileUtils::setWriteFaultHook([&](const std::string&, std::size_t size) {
            return ++attempts <= c.failingAttempts ? size / 2 : size;
        });
        int relieved = 0;
        FileUtils::setSpaceReliever([&](std::size_t needed) {
            ++relieved;
            // The reliever is told the size of the write that failed: "current" has 7 bytes.
            EXPECT_EQ(needed, 7u);
            // Its own writes (a cache index) are not relieved again: the count shows it.
            files.writeFileAtomically(writable / "cache-index", std::string("x"));
            // Returning false means nothing was freed, and the write is then given up without a
            // retry.
            return c.frees;
        });
        EXPECT_EQ(files.writeFileAtomically(target, std::string("current")), c.written);
        EXPECT_EQ(iotest::readFile(target), c.written ? "current" : "previous");
        EXPECT_EQ(relieved, c.relieved);
        // `attempts` and `relieved` belong to this pass of the loop, so the hooks that refer to
        // them must go before it ends.
        FileUtils::setWriteFaultHook(nullptr);
        FileUtils::setSpaceReliever(nullptr);
    }
}

// A file as an earlier process would have left it: last changed long ago.
void makeOld(const std::string& path) {
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{946684800, 0}, {946684800, 0}};
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST_F(FileUtilsTest, SettingTheWritableFolderRemovesOnlyStaleTemporaryFilesOfAtomicWrites) {
    const std::vector<std::string> stale = {".UserDefault.txt.tmp-a1B2c3", "data/.cache.tmp-XyZ789",
                                            "data/.5f1e.png.tmp-000000"};
    // Not of the pattern, one level too deep, or of a write going on now.
    const std::vector<std::string> kept = {".UserDefault.txt.tmp-a1B2",  ".tmp-abcdef",       "x.tmp-abcdef",
                                           ".notes.tmp-abc-de",           "UserDefault.txt",   "data/cache",
                                           "data/deep/.cache.tmp-abcdef", ".hidden"};
    for (const std::string& name : stale) {
        iotest::writeFile(writable / name, "left by a crash");
        makeOld(writable / name);
    }
    // These are made old as well, so it is their name or depth that saves them, not their date.
    for (const std::string& name : kept) {
        iotest::writeFile(writable / name, "keep");
        makeOld(writable / name);
    }
    // Matches the pattern in full; only its recent date protects it.
    const std::string fresh = ".type.conf.tmp-Qq1234";
    iotest::writeFile(writable / fresh, "being written");

    // Setting the same folder again triggers the clean-up. The call in SetUp came too early, when
    // the folder was still empty.
    files.setWritablePath(writable.path());
    for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(writable / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(writable / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(writable / fresh));

    // The pattern is exactly the one writeFileAtomically uses.
    EXPECT_TRUE(FileUtils::isTemporaryFileName(".a.tmp-Zz09aZ"));
    // Each name breaks one rule: five characters at the end, no leading dot, nothing between the
    // dot and ".tmp-", a slash in the ending, seven characters.
    for (const char* name : {".a.tmp-Zz09a", "a.tmp-Zz09aZ", "..tmp-Zz09aZ", ".a.tmp-Zz09a/", ".a.tmp-Zz09aZZ"})
        EXPECT_FALSE(FileUtils::isTemporaryFileName(name)) << name;
}

}  // namespace
