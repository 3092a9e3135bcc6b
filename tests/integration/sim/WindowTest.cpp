// vexo-sim --window under a virtual X server: the window appears and shows the frame.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Image.h"
#include "integration/process/ChildProcess.h"
#include "integration/process/VirtualDisplay.h"
#include "integration/sim/SimSupport.h"

namespace {

// A shell command's output; a command that hangs fails the test instead of hanging it.
std::string run(const std::string& cmd) {
    // ADD_FAILURE marks the test as failed but does not return, so the caller goes on with
    // whatever output there was.
    const testproc::CommandResult r = testproc::runShell(cmd, std::chrono::seconds(60));
    if (!r.message.empty()) ADD_FAILURE() << cmd << ": " << r.message;
    return r.output;
}

// Reads four bytes, most significant first: 00 00 04 00 gives 1024. The cast to unsigned char
// comes first because a signed char of 0xFF would widen to 0xFFFFFFFF. Nothing here checks the
// range, so the caller must know that `at` + 3 lies inside `d`.
std::uint32_t be32(const std::string& d, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// The screen of an XWD dump of a true-colour screen (3 or 4 bytes a pixel).
bool decodeXwd(const std::string& d, stage::Image& out) {
    // Covers the header reads below, the last of which ends at byte 79.
    if (d.size() < 100) return false;
    std::uint32_t header = be32(d, 0), width = be32(d, 16), height = be32(d, 20), byteOrder = be32(d, 28);
    std::uint32_t bpp = be32(d, 44), stride = be32(d, 48), ncolors = be32(d, 76);
    // The pixels follow the header and a colour table of 12 bytes an entry: a 107-byte header with
    // 256 entries puts them at 3179.
    std::size_t data = header + ncolors * 12;
    std::uint32_t bytesPerPixel = bpp / 8;
    if ((bpp != 24 && bpp != 32) || stride < width * bytesPerPixel ||
        d.size() < data + static_cast<std::size_t>(stride) * height)
        return false;
    // The output is packed at four bytes a pixel, while rows of the dump are `stride` bytes apart
    // and may end in padding.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p =
                reinterpret_cast<const unsigned char*>(d.data()) + data + y * stride + x * bytesPerPixel;
            const unsigned char* last = p + bytesPerPixel - 1;
            // Both orders give 0xRRGGBB. With byte order 0, the bytes 50 64 F0 (hex) become
            // 0xF06450, which is red 240, green 100, blue 80. Otherwise the bytes are counted back
            // from the last one, which skips the leading pad byte of a 4-byte pixel.
            std::uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16) : (last[0] | last[-1] << 8 | last[-2] << 16);
            unsigned char* q = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            q[0] = (v >> 16) & 0xFF;
            q[1] = (v >> 8) & 0xFF;
            q[2] = v & 0xFF;
            q[3] = 255;
        }
    }
    return out.initWithRawData(rgba.data(), static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

TEST(SimWindow, WindowShowsTheSplashUnderAVirtualDisplay) {
    // ./vexo setup installs these; a missing one is a failed set-up, not a skip.
    ASSERT_EQ(run("for t in Xvfb xwd xwininfo; do command -v $t >/dev/null || echo \"missing $t\"; done"), "");
    testproc::VirtualDisplay xvfb;
    std::string error;
    ASSERT_TRUE(xvfb.start(error)) << error;
    const std::string display = xvfb.name();

    std::string dir = testing::TempDir() + "/sim-window";
    run("rm -rf " + dir + " && mkdir -p " + dir);
    // Declared after `xvfb`, so it is destroyed before the display it draws on.
    testproc::ChildProcess sim;
    testproc::SpawnOptions onDisplay;
    onDisplay.env = {{"DISPLAY", display}};
    ASSERT_TRUE(sim.start({simtest::buildDir() + "/vexo-sim", "--config", simtest::sourceDir() + "/config/demo.json",
                           "--device", simtest::sourceDir() + "/config/device.json", "--writable", dir, "--window"},
                          onDisplay, error))
        << error;
    std::string env = "DISPLAY=" + display + " ";
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // xwininfo prints window names in quotes; searching with the quotes matches the whole
        // title, not a longer one containing it.
        shown = run(env + "xwininfo -root -tree 2>/dev/null").find("\"Vexo\"") != std::string::npos;
    }
    ASSERT_TRUE(shown) << "no window named Vexo";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // a few frames drawn

    stage::Image screen;
    std::string dump = run(env + "xwd -root -silent");
    ASSERT_TRUE(decodeXwd(dump, screen)) << "xwd gave " << dump.size() << " bytes";
    // Saved before the count, so the picture named in the failure message exists.
    screen.saveToPNG(dir + "/screen.png");
    // The splash's coral mark must be on screen.
    int coral = 0;
    const auto& px = screen.getData();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        // 240, 100, 80 counts; white does not, as its green is above 140.
        if (px[i] > 200 && px[i + 1] > 70 && px[i + 1] < 140 && px[i + 2] > 60 && px[i + 2] < 130) ++coral;
    }
    EXPECT_GT(coral, 5000) << "see " << dir << "/screen.png";
}
