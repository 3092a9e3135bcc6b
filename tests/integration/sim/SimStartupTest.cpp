// vexo-sim starts the app headless and reports what is on screen.

#include <gtest/gtest.h>

#include "engine/io/Image.h"
#include "integration/sim/SimSupport.h"

using namespace simtest;

TEST(SimStartup, TreeDumpShowsTheSplashAndTheVersionLabel) {
    std::string dir = testing::TempDir() + "/sim-startup";
    // The folder name is the same in each run, so old files are removed first. Otherwise a dump or
    // picture from an earlier run could satisfy the checks.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    SimRun run = runSim("wait 0.5\ntree " + dir + "/tree.json\nshot " + dir + "/splash.png\n", dir,
                        "--host-log " + dir + "/host.jsonl");
    ASSERT_EQ(run.status, 0) << run.output;
    stage::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir + "/splash.png"));
    EXPECT_EQ(shot.getWidth(), 640);
    EXPECT_EQ(shot.getHeight(), 1136);

    Json::Value tree = readJson(dir + "/tree.json");
    EXPECT_EQ(tree["scene"].asString(), "SceneOpen");
    std::vector<Json::Value> nodes;
    collect(tree["root"], nodes);
    bool splash = false, version = false;
    // Reading a missing member of a const Json::Value gives null, so nodes without an image or
    // text simply do not match.
    for (const Json::Value& n : nodes) {
        if (n["class"] == "Sprite" && n["image"] == "open_iPhone5.png" && n["visible"].asBool()) {
            splash = true;
            // The splash must cover the whole frame, whose size was checked on the picture above.
            EXPECT_EQ(n["w"].asFloat(), 640);
            EXPECT_EQ(n["h"].asFloat(), 1136);
        }
        if (n["class"] == "Label" && n["text"] == "2.1.0(35) (PP)") version = true;
    }
    EXPECT_TRUE(splash);
    EXPECT_TRUE(version);
}

TEST(SimStartup, ExitCodesNameTheFailingLine) {
    std::string dir = testing::TempDir() + "/sim-exit";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    // The comment line counts too: wait-for is the third line of the script, and that number must
    // be in the message.
    SimRun timeout = runSim("# waits for a scene that never comes\nwait 0.1\nwait-for scene Nowhere 1\nwait 1\n", dir);
    EXPECT_EQ(timeout.status, 1);
    EXPECT_NE(timeout.output.find("line 3"), std::string::npos) << timeout.output;

    SimRun unknown = runSim("wait 0.1\nfly 3 4\n", dir);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("line 2"), std::string::npos) << unknown.output;

    // A frame size without a height is refused as a bad option, hence 2 and not the 1 of a failing
    // script line.
    SimRun badOption = runSim("wait 0.1\n", dir, "--frame 0x");
    EXPECT_EQ(badOption.status, 2);
}
