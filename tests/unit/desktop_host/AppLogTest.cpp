// The app's log in vexo-sim: all of it to the file, warnings to the terminal, repeats folded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "host/desktop/AppLog.h"

namespace {

// A file that cannot be opened yields an empty string, so a missing log shows up as a failed
// comparison.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AppLog, RepeatedLinesAreFoldedIntoOneNote) {
    std::vector<std::string> out;
    desktop::AppLog::Folder folder([&](const std::string& line) { out.push_back(line); });
    for (const char* line : {"a\n", "b\n", "b\n", "b\n", "b\n", "a\n", "a\n", "c\n", "c\n", "c\n"}) folder.add(line);
    // A count is written when a different line arrives; the run of "c" is still open at the end,
    // so only the flush brings out its note.
    folder.flush();
    // Twice in a row is written as it came; from the third time on it is counted.
    EXPECT_EQ(out, (std::vector<std::string>{"a\n", "b\n", "b\n", "(the line above 2 more times)\n", "a\n", "a\n",
                                             "c\n", "c\n", "(the line above 1 more time)\n"}));
}

TEST(AppLog, EverythingGoesToTheFileAndOnlyWarningsToTheTerminal) {
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/vexo-applog-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/app.log";
    std::vector<std::string> terminal;
    {
        desktop::AppLog log;
        std::string error;
        ASSERT_TRUE(log.open(path, error)) << error;
        log.install([&](const std::string& line) { terminal.push_back(line); });
        // Eighteen equal lines become two written lines and a note for the other 16.
        for (int i = 0; i < 18; ++i) stage::log(stage::LogLevel::Debug, "vexo", "RemoveCacheFile: x");
        // A message with line breaks is one entry: it gets a single prefix and one closing
        // newline.
        stage::log(stage::LogLevel::Debug, "vexo", "{\n  \"a\" : 1\n}");
        for (int i = 0; i < 3; ++i) stage::log(stage::LogLevel::Warn, "stage", "no picture file a.png");
        // The three warnings are the last run, so their note is still pending here, for the file
        // and the terminal alike.
        log.finish();
    }
    EXPECT_EQ(readAll(path),
              "D/vexo: RemoveCacheFile: x\nD/vexo: RemoveCacheFile: x\n(the line above 16 more times)\n"
              "D/vexo: {\n  \"a\" : 1\n}\nW/stage: no picture file a.png\nW/stage: no picture file a.png\n"
              "(the line above 1 more time)\n");
    EXPECT_EQ(terminal, (std::vector<std::string>{"W/stage: no picture file a.png\n", "W/stage: no picture file a.png\n",
                                                  "(the line above 1 more time)\n"}));
    // The file goes first, since rmdir removes only an empty directory.
    unlink(path.c_str());
    rmdir(folder);

    // The folder no longer exists, so opening must fail and the error must name the path.
    desktop::AppLog bad;
    std::string error;
    EXPECT_FALSE(bad.open(std::string(folder) + "/missing/app.log", error));
    EXPECT_NE(error.find("missing/app.log"), std::string::npos) << error;
}

}  // namespace
