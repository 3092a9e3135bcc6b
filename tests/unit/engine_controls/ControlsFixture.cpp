/*
 * Gives each control test a running scene and real PNG files to build controls from. The pictures
 * are written during the first SetUp of the process into one temporary folder, which later tests
 * share through g_folder, and gtest's global teardown deletes them once the tests are over.
 * Controls can then name a picture without its path, because the folder is on the FileUtils search
 * path.
 */
#include "unit/engine_controls/ControlsFixture.h"

#include <stdlib.h>

#include <cstdio>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"

using namespace stage;

namespace stagetest {

namespace {

// Removes the pictures' folder when the test program ends.
class PictureFolder : public ::testing::Environment {
public:
    std::string dir;
    std::vector<std::string> files;

    void TearDown() override {
        // Files go first, because std::remove deletes a folder only when it is empty.
        for (const auto& f : files) std::remove(f.c_str());
        if (!dir.empty()) std::remove(dir.c_str());
    }
};

PictureFolder* g_folder = nullptr;

void writePicture(const Picture& p, unsigned char r, unsigned char g, unsigned char b) {
    // Four bytes a pixel: a 40 x 20 button takes 3200 bytes.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(p.width * p.height) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = 255;
    }
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba.data(), p.width, p.height));
    std::string path = g_folder->dir + "/" + p.name;
    ASSERT_TRUE(image.saveToPNG(path)) << path;
    g_folder->files.push_back(path);
}

}  // namespace

void installPictures() {
    if (!g_folder) {
        g_folder = new PictureFolder();  // owned by gtest once registered
        ::testing::AddGlobalTestEnvironment(g_folder);
        char pattern[] = "/tmp/vexo-controls-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_folder->dir = pattern;
        writePicture(kButtonOff, 200, 200, 200);
        writePicture(kButtonOn, 90, 90, 220);
        writePicture(kButtonDisabled, 60, 60, 60);
        writePicture(kTrack, 40, 40, 40);
        writePicture(kProgress, 20, 160, 20);
        writePicture(kThumb, 240, 240, 240);
        writePicture(kField, 250, 250, 250);
    }
    // Runs on each call, outside the block above, so the folder is listed again if something has
    // cleared the search paths since. Adding a path that is already listed changes nothing.
    FileUtils::getInstance().addSearchPath(g_folder->dir);
}

void ControlsTest::SetUp() {
    EngineTest::SetUp();
    installPictures();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
    // One frame runs before the check, so that test bodies start with scene_ already running.
    frames(1);
    ASSERT_TRUE(scene_->isRunning());
}

const char* eventName(ControlEvent event) {
    switch (event) {
        case ControlEvent::TouchDown: return "Down";
        case ControlEvent::TouchDragInside: return "DragInside";
        case ControlEvent::TouchDragOutside: return "DragOutside";
        case ControlEvent::TouchDragEnter: return "DragEnter";
        case ControlEvent::TouchDragExit: return "DragExit";
        case ControlEvent::TouchUpInside: return "UpInside";
        case ControlEvent::TouchUpOutside: return "UpOutside";
        case ControlEvent::TouchCancel: return "Cancel";
        case ControlEvent::ValueChanged: return "ValueChanged";
        default: return "?";
    }
}

}  // namespace stagetest
