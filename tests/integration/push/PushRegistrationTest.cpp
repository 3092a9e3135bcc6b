// A start of the app against the demo service registers the device with the push server
// (whose signature check passes) and keeps the channel user id it answers.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "integration/calls/DemoServiceProcess.h"
#include "integration/process/ChildProcess.h"
#include "integration/sim/SimSupport.h"

// The service has to run before the settings can be written, because they need its port. The
// simulator then runs to its end, and the request log and the saved file are read afterwards.
TEST(PushAgainstDemo, StartRegistersTheDeviceAndStoresItsChannelUserId) {
    std::string dir = testing::TempDir() + "/push-start";
    // An emptied writable folder keeps a PUSHUID stored by an earlier run from satisfying the last
    // check.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir + "/writable").c_str());
    calltest::DemoServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start(dir + "/requests.log", {}, error)) << error;

    // The demo settings, pointed at this service's port.
    std::ifstream in(simtest::sourceDir() + "/config/demo.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string settings = text.str();
    // 14 is the length of the searched text, so host and port are replaced together wherever they
    // occur.
    for (std::size_t at; (at = settings.find("127.0.0.1:8750")) != std::string::npos;)
        settings.replace(at, 14, "127.0.0.1:" + std::to_string(service.port()));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // simulator reads it.
    std::ofstream(dir + "/settings.json") << settings;

    std::ofstream(dir + "/script.txt") << "wait 10\n";
    std::string cmd = simtest::buildDir() + "/vexo-sim --config " + dir + "/settings.json --device " +
                      simtest::sourceDir() + "/config/device.json --writable " + dir + "/writable --script " + dir +
                      "/script.txt > " + dir + "/sim.out 2>&1";
    const testproc::CommandResult sim = testproc::runShell(cmd);
    ASSERT_EQ(sim.status, 0) << sim.message << " (see " << dir << "/sim.out)";

    bool registered = false;
    for (const std::string& line : service.logLines()) {
        // With several registrations in the log, the last one decides.
        if (line.rfind("POST /push/api/register", 0) == 0) registered = line.find(" 200") != std::string::npos;
    }
    EXPECT_TRUE(registered) << "no accepted registration in " << dir << "/requests.log";
    std::ifstream store(dir + "/writable/UserDefault.txt");
    std::stringstream stored;
    stored << store.rdbuf();
    EXPECT_NE(stored.str().find("PUSHUID"), std::string::npos) << stored.str();
}
