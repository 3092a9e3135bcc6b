// vexo-sim refuses to start without usable service settings, naming what is wrong.

#include <gtest/gtest.h>
#include <json/value.h>
#include <json/writer.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/net/FUtils.h"
#include "integration/process/ChildProcess.h"

namespace {

// Without the variable, paths are relative to the current directory, so the test must then run
// from the source root.
std::string sourceDir() {
    const char* d = std::getenv("VEXO_SOURCE_DIR");
    return d ? d : ".";
}

struct SimRun {
    int status = -1;
    std::string output;
};

// Runs the sim to its end on a script that only waits, so a start that succeeds also finishes by
// itself. `dir` must exist: the script is written there and the sim gets it as its writable
// directory.
SimRun runSim(const std::string& config, const std::string& dir) {
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the sim starts.
    std::ofstream(dir + "/script.txt") << "wait 0.1\n";
    const testproc::CommandResult r =
        testproc::runCommand({VEXO_SIM_BIN, "--config", config, "--device", sourceDir() + "/config/device.json",
                              "--writable", dir, "--script", dir + "/script.txt"});
    SimRun run;
    run.status = r.status;
    run.output = r.output + r.message;
    return run;
}

TEST(SimSettings, AMissingFileOrMemberStopsTheStartWithStatus2) {
    const std::string dir = testing::TempDir() + "/sim-settings";
    // Emptying the directory makes sure that no absent.json is left from an earlier run.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    std::ifstream demo(sourceDir() + "/config/demo.json");
    std::stringstream text;
    text << demo.rdbuf();
    Json::Value settings;
    ASSERT_TRUE(FUtils::JSON::parseText(text.str(), settings));

    SimRun missingFile = runSim(dir + "/absent.json", dir);
    EXPECT_EQ(missingFile.status, 2);
    EXPECT_NE(missingFile.output.find(dir + "/absent.json cannot be read"), std::string::npos) << missingFile.output;

    for (const char* member : {"ContentApiBaseUrl", "OAuthClientSecret", "PromotionCategoryCode"}) {
        SCOPED_TRACE(member);
        // Each round starts from the full settings, so exactly one member is missing and the
        // complaint must name that one.
        Json::Value partial = settings;
        partial.removeMember(member);
        const std::string path = dir + "/partial.json";
        std::ofstream(path) << Json::writeString(Json::StreamWriterBuilder(), partial);
        SimRun run = runSim(path, dir);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(std::string("\"") + member + "\" is missing"), std::string::npos) << run.output;
        // The secret of the file is never shown.
        EXPECT_EQ(run.output.find(settings["OAuthClientSecret"].asString()), std::string::npos) << run.output;
    }

    // Without a client id the default serves, and the app starts.
    Json::Value noClient = settings;
    // The counterpart to the loop above: this member is optional, so taking it out must not change
    // the exit status from 0.
    noClient.removeMember("OAuthClientId");
    std::ofstream(dir + "/noclient.json") << Json::writeString(Json::StreamWriterBuilder(), noClient);
    SimRun started = runSim(dir + "/noclient.json", dir);
    EXPECT_EQ(started.status, 0) << started.output;
}

}  // namespace
