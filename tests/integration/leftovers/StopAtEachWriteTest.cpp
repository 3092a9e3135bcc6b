// A run of the app stopped inside each of its file writes, and before each rename, link
// and unlink, in turn, as a kill would stop it: the next start reads every file it finds,
// ends where a start ends, and leaves no temporary file, no cache entry that its index does
// not list, no index member without its entry and no damaged settings store or credential.
// The runs are a start, and a start on which a member signs in and deletes two favourites.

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

// A watchdog: a run makes a few dozen writes, or a hundred or so.
constexpr int kMostWrites = 400;
constexpr int kStoppedStatus = 86;
// Beyond any run's writes: the run counts them all and stops at none.
constexpr int kCountOnly = 100000;
constexpr std::size_t kCredentialKeySize = 32;

// The start as far as the main frame, and a little of it.
const char* const kStart = "wait-for scene VexoSceneMain 60\nwait 3\n";

struct Run {
    const char* name;
    const char* script;   // what follows the start
    const char* request;  // the deletion of two favourites the whole run asks for, "" for none
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.name; }

const Run kRuns[] = {
    {"Start", "", ""},
    // From the personal area's settings a member signs in; in the favourites' edit mode two
    // tiles are chosen, deleted and the deletion confirmed.
    {"SignInAndDeleteFavourites",
     "tap 60 61\nwait 0.8\ntap 323 183\nwait 2\ntap 320 1010\nwait 0.5\n"
     "tap 320 896\ntype member@vexo.tw\ntap 320 804\ntype vexo1234\ntap 180 616\nwait 3\n"
     "tap 320 1010\nwait 0.5\ntap 270 60\nwait 3\ntap 580 1092\nwait 0.5\n"
     "tap 108 880\ntap 320 880\nwait 0.5\ntap 580 1092\nwait 0.5\ntap 184 565\nwait 3\n",
     "/content/user/delFavoriteVideoList?"},
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StopAtEachWriteTest : public ::testing::TestWithParam<Run> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vexo-stop-at-write-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_NO_FATAL_FAILURE(freshService());
        std::ofstream(dir + "/start.txt") << kStart;
        std::ofstream(dir + "/script.txt") << kStart << GetParam().script;
    }
    void TearDown() override {
        service.stop();
        std::error_code ignored;
        if (!HasFailure()) fs::remove_all(dir, ignored);
    }

    // A service as it starts, for a run that changes what it keeps (a deletion): each
    // stopped run meets the same favourites.
    void freshService() {
        service.stop();
        std::string error;
        ASSERT_TRUE(service.start(dir + "/requests.log", {}, error)) << error;
        std::string settings = slurp(simtest::sourceDir() + "/config/demo.json");
        for (std::size_t at; (at = settings.find("127.0.0.1:8750")) != std::string::npos;)
            settings.replace(at, 14, "127.0.0.1:" + std::to_string(service.port()));
        std::ofstream(dir + "/settings.json") << settings;
    }

    // One run of `script` in `writable`, stopped inside write `stopAt` (0: never).
    testproc::CommandResult start(const std::string& writable, int stopAt, const std::string& script) {
        std::vector<std::string> argv = {"/usr/bin/env"};
        if (stopAt > 0) argv.push_back("VEXO_SIM_STOP_AT_WRITE=" + std::to_string(stopAt));
        for (const std::string& a :
             {std::string(VEXO_SIM_BIN), std::string("--config"), dir + "/settings.json", std::string("--device"),
              simtest::sourceDir() + "/config/device.json", std::string("--writable"), writable, std::string("--script"),
              dir + "/" + script})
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
        // The settings store is whole, and a sealed password has the whole key that opens it.
        const std::string store = slurp(writable + "/UserDefault.txt");
        if (!store.empty() && store.rfind("vexo-settings 1\n", 0) != 0) wrong += "settings store damaged\n";
        const std::string key = writable + "/credential.key";
        const bool keyWhole =
            fs::is_regular_file(fs::symlink_status(key, ec)) && slurp(key).size() == kCredentialKeySize;
        if (fs::exists(key, ec) && !keyWhole) wrong += "credential key damaged\n";
        if (store.find("\nVexoPW=v1:") != std::string::npos && !fs::exists(key, ec))
            wrong += "sealed password without its key\n";
        return wrong;
    }

    // How many writes and steps a plain start makes: the stops among them are the start's.
    int writesOfStart() {
        const std::string writable = dir + "/count";
        const testproc::CommandResult counted = start(writable, kCountOnly, "start.txt");
        std::error_code ignored;
        fs::remove_all(writable, ignored);
        EXPECT_EQ(counted.status, 0) << counted.message << counted.output;
        int writes = 0;
        std::istringstream lines(counted.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("write ", 0) == 0 || line.rfind("step ", 0) == 0) ++writes;
        return writes;
    }

    std::string dir;
    calltest::DemoServiceProcess service;
};

// The start's own writes are the first run's; the second is stopped only after them.
TEST_P(StopAtEachWriteTest, TheNextStartReadsEveryFileAndLeavesNothingBehind) {
    const int first = *GetParam().script ? writesOfStart() + 1 : 1;
    ASSERT_FALSE(HasFailure());
    int stops = 0;
    for (int n = first; n < first + kMostWrites; ++n) {
        SCOPED_TRACE("stopped at write " + std::to_string(n));
        const std::string writable = dir + "/w" + std::to_string(n);
        ASSERT_NO_FATAL_FAILURE(freshService());
        const testproc::CommandResult stopped = start(writable, n, "script.txt");
        ASSERT_TRUE(stopped.message.empty() || stopped.status == kStoppedStatus) << stopped.message;
        if (stopped.status == 0) break;  // the run writes fewer files than that
        ASSERT_EQ(stopped.status, kStoppedStatus) << stopped.output;
        ++stops;
        // A stop inside a write left what a kill leaves there: its temporary file.
        const bool inWrite = stopped.output.find("stopped at write") != std::string::npos;
        if (inWrite) EXPECT_NE(leftovers(writable).find("temporary file left"), std::string::npos);
        else EXPECT_NE(stopped.output.find("stopped at step"), std::string::npos) << stopped.output;

        const testproc::CommandResult next = start(writable, 0, "start.txt");
        ASSERT_EQ(next.status, 0) << next.message << next.output;
        EXPECT_EQ(next.output.find("damaged"), std::string::npos) << next.output;
        EXPECT_EQ(leftovers(writable), "");
        std::error_code ignored;
        fs::remove_all(writable, ignored);
    }
    // The run writes something, and the loop found its end.
    EXPECT_GT(stops, 0);
    EXPECT_LT(stops, kMostWrites);
    RecordProperty("writes", stops);
    // The run got as far as the deletion it is about, of two favourites.
    if (*GetParam().request) {
        bool deleted = false;
        for (const std::string& line : service.logLines(1)) {
            std::size_t codes = 0;
            for (std::size_t at = 0; (at = line.find("&videocode=", at)) != std::string::npos; ++at) ++codes;
            deleted = deleted || (line.find(GetParam().request) != std::string::npos && codes == 2);
        }
        EXPECT_TRUE(deleted);
    }
    std::printf("%s: stopped at each of its %d writes and steps from write %d on, and started again\n",
                GetParam().name, stops, first);
}

INSTANTIATE_TEST_SUITE_P(Runs, StopAtEachWriteTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<Run>& info) { return std::string(info.param.name); });

}  // namespace
