// The demo tour in process against vexo-demo-service, drawn the way the window host
// draws it (a new picture only on a frame marked damaged) and, beside it, redrawn whole
// on every frame. The two pictures must be the same after every frame: a change that
// reaches the screen without a damage mark leaves the first one stale.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/SimOptions.h"
#include "host/desktop/Simulator.h"
#include "integration/calls/DemoServiceProcess.h"
#include "integration/startup/SimSession.h"

namespace damagetest {
namespace {

std::string sourceDir() {
    const char* d = std::getenv("VEXO_SOURCE_DIR");
    return d ? d : ".";
}

std::string freshFolder() {
    std::string pattern = testing::TempDir() + "/vexo-damage-tour-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

bool samePicture(const stage::Canvas& a, const stage::Canvas& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getStride() != b.getStride()) return false;
    if (!a.getData() || !b.getData()) return a.getData() == b.getData();
    return std::memcmp(a.getData(), b.getData(), std::size_t(a.getStride()) * std::size_t(a.getHeight())) == 0;
}

// The pixel box where two pictures of one size differ, as "x0,y0-x1,y1" (frame pixels).
std::string differingBox(const stage::Canvas& a, const stage::Canvas& b) {
    int x0 = a.getWidth(), y0 = a.getHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.getHeight(); ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a.getData() + std::size_t(y) * a.getStride());
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b.getData() + std::size_t(y) * b.getStride());
        for (int x = 0; x < a.getWidth(); ++x) {
            if (ra[x] == rb[x]) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    return std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," + std::to_string(y1);
}

TEST(DamageTourTest, DamageDrivenPictureMatchesAFullRedrawAfterEveryFrame) {
    const std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    calltest::DemoServiceProcess service;
    std::string error;
    ASSERT_TRUE(service.start(folder + "/service.log", {}, error)) << error;
    const std::string settings = startuptest::demoSettingsFor(service.port(), folder);

    desktop::SimOptions options;
    options.config = settings;
    options.device = sourceDir() + "/config/device.json";
    options.resources = sourceDir() + "/Resources";
    options.writable = folder + "/writable";
    options.frameWidth = 640;
    options.frameHeight = 1136;
    ASSERT_EQ(mkdir(options.writable.c_str(), 0755), 0);
    // The tour's screenshots and tree dumps land beside the other files of this run.
    ASSERT_EQ(chdir(folder.c_str()), 0);

    desktop::DesktopHost host;
    desktop::Simulator sim;
    ASSERT_TRUE(host.configure(options, error)) << error;
    host.attach(sim);
    ASSERT_TRUE(host.start(options, error)) << error;

    stage::Director* director = stage::Director::getInstance();
    stage::Renderer damageRenderer, fullRenderer;
    stage::Canvas damageDriven, full;
    // Kept pictures of labels and shrunk pictures may round a level apart from a direct
    // draw; drawing everything directly leaves damage as the only difference.
    for (stage::Renderer* r : {&damageRenderer, &fullRenderer}) {
        r->setLabelPictureBudget(0);
        r->setScaledPictureBudget(0);
    }
    int frames = 0, drawn = 0, stale = 0;
    double firstStale = -1;
    std::string firstStaleScene, firstStaleBox;
    const std::function<void()> hostHook = sim.frameHook();
    sim.setFrameHook([&] {
        if (hostHook) hostHook();
        ++frames;
        if (director->takeFrameDamage()) {
            ++drawn;
            damageRenderer.renderRunningScene(damageDriven);
        }
        fullRenderer.renderRunningScene(full);
        if (!samePicture(damageDriven, full)) {
            if (stale++ == 0) {
                firstStale = sim.appTime();
                firstStaleScene = sim.runningSceneClass();
                if (damageDriven.getData() && damageDriven.getWidth() == full.getWidth() &&
                    damageDriven.getHeight() == full.getHeight())
                    firstStaleBox = differingBox(damageDriven, full);
                damageDriven.saveToPNG(folder + "/stale-damage-driven.png");
                full.saveToPNG(folder + "/stale-full-redraw.png");
            }
        }
    });

    std::ifstream script(sourceDir() + "/tools/demo-tour.txt");
    ASSERT_TRUE(script.good());
    const desktop::ScriptResult result = desktop::runScript(script, sim);
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_GT(frames, 3000);
    // Still frames between the steps are not drawn, or the test would prove nothing.
    EXPECT_LT(drawn, frames);
    EXPECT_EQ(stale, 0) << "first stale picture at " << firstStale << " s of app time in " << firstStaleScene
                        << ", pixels " << firstStaleBox << "; both pictures are in " << folder;
    sim.setFrameHook(hostHook);
    host.finish();
}

}  // namespace
}  // namespace damagetest
