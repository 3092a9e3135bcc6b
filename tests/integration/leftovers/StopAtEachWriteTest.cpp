// A start of the app stopped inside each of its file writes, and before each rename, link
// and unlink, in turn, as a kill would stop it: the next start reads every file it finds,
// ends where a start ends, and leaves no temporary file, no cache entry that its index does
// not list and no index member without its entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/net/FUtils.h"
#include "engine/io/FileUtils.h"
#include "integration/calls/DemoServiceProcess.h"
#include "integration/process/ChildProcess.h"
#include "integration/sim/SimSupport.h"

namespace fs = std::filesystem;

namespace {

// A watchdog: a start makes a few dozen writes.
constexpr int kMostWrites = 400;
constexpr int kStoppedStatus = 86;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StopAtEachWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vexo-stop-at-write-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::string error;
        ASSERT_TRUE(service.start(dir + "/requests.log", {}, error)) << error;
        std::string settings = slurp(simtest::sourceDir() + "/config/demo.json");
        for (std::size_t at; (at = settings.find("127.0.0.1:8750")) != std::string::npos;)
            settings.replace(at, 14, "127.0.0.1:" + std::to_string(service.port()));
        std::ofstream(dir + "/settings.json") << settings;
        // The start as far as the main frame, and a little of it.
        std::ofstream(dir + "/script.txt") << "wait-for scene VexoSceneMain 60\nwait 3\n";
    }
    void TearDown() override {
        service.stop();
        std::error_code ignored;
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }

    // One start in `writable`, stopped inside write `stopAt` (0: never).
    testproc::CommandResult start(const std::string& writable, int stopAt) {
        std::vector<std::string> argv = {"/usr/bin/env"};
        if (stopAt > 0) argv.push_back("VEXO_SIM_STOP_AT_WRITE=" + std::to_string(stopAt));
        for (const std::string& a :
             {std::string(VEXO_SIM_BIN), std::string("--config"), dir + "/settings.json", std::string("--device"),
              simtest::sourceDir() + "/config/device.json", std::string("--writable"), writable, std::string("--script"),
              dir + "/script.txt"})
            argv.push_back(a);
        return testproc::runCommand(argv, std::chrono::seconds(120));
    }

    // What is wrong with the files a start left in `writable`, "" when nothing is.
    static std::string leftovers(const std::string& writable) {
        std::string wrong;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(writable, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (stage::FileUtils::isTemporaryFileName(it->path().filename().string()))
                wrong += "temporary file left: " + it->path().string() + "\n";
        }
        // The index and the entries agree, both ways.
        const std::string indexText = slurp(writable + "/data/cache");
        Json::Value index(Json::objectValue);
        if (!indexText.empty() && !FUtils::JSON::parseText(indexText, index)) wrong += "unreadable index\n";
        for (const std::string& name : index.getMemberNames()) {
            if (name == "APP_VERSION") continue;
            if (!fs::exists(writable + "/" + name.substr(name.find_first_not_of('/'))))
                wrong += "index lists a missing entry: " + name + "\n";
        }
        for (auto it = fs::directory_iterator(writable + "/data", ec); it != fs::directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name != "cache" && !index.isMember("data/" + name)) wrong += "entry the index does not list: " + name + "\n";
        }
        // The settings store is whole.
        const std::string store = slurp(writable + "/UserDefault.txt");
        if (!store.empty() && store.rfind("vexo-settings 1\n", 0) != 0) wrong += "settings store damaged\n";
        return wrong;
    }

    std::string dir;
    calltest::DemoServiceProcess service;
};

TEST_F(StopAtEachWriteTest, TheNextStartReadsEveryFileAndLeavesNothingBehind) {
    int stops = 0;
    for (int n = 1; n <= kMostWrites; ++n) {
        SCOPED_TRACE("stopped at write " + std::to_string(n));
        const std::string writable = dir + "/w" + std::to_string(n);
        const testproc::CommandResult stopped = start(writable, n);
        ASSERT_TRUE(stopped.message.empty() || stopped.status == kStoppedStatus) << stopped.message;
        if (stopped.status == 0) break;  // the start writes fewer files than that
        ASSERT_EQ(stopped.status, kStoppedStatus) << stopped.output;
        ++stops;
        // A stop inside a write left what a kill leaves there: its temporary file.
        const bool inWrite = stopped.output.find("stopped at write") != std::string::npos;
        if (inWrite) EXPECT_NE(leftovers(writable).find("temporary file left"), std::string::npos);
        else EXPECT_NE(stopped.output.find("stopped at step"), std::string::npos) << stopped.output;

        const testproc::CommandResult next = start(writable, 0);
        ASSERT_EQ(next.status, 0) << next.message << next.output;
        EXPECT_EQ(next.output.find("damaged"), std::string::npos) << next.output;
        EXPECT_EQ(leftovers(writable), "");
        std::error_code ignored;
        fs::remove_all(writable, ignored);
    }
    // A start writes something, and the loop found its end.
    EXPECT_GT(stops, 0);
    EXPECT_LT(stops, kMostWrites);
    RecordProperty("writes", stops);
    std::printf("a start stopped at each of its %d writes and steps in turn, and started again\n", stops);
}

}  // namespace
