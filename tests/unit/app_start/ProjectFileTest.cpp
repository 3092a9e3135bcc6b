// The project file's options: design size and frame rate, with their defaults.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Classes/FBaseApp.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"

using namespace stage;

namespace {

// The launch hook does nothing but report success, so the test calls LoadFromFile itself and
// checks only what that call changes.
class TestApp : public FBaseApp {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

// Each call overwrites the same project.xml in the test temp directory, so one project exists at a
// time. The unnamed stream is destroyed at the end of its statement, which flushes and closes the
// file before the path is returned.
std::string writeProject(const std::string& body) {
    std::string dir = testing::TempDir();
    std::string path = dir + "/project.xml";
    std::ofstream(path) << body;
    return path;
}

}  // namespace

TEST(ProjectFile, FrameRateAndDesignSize) {
    struct Case {
        const char* option;  // the Option element's attributes and children
        double interval;
        Size design;
    };
    // The cases run in order on one app and shared singletons, so their order matters. The third
    // turns a width of 640.7 into 640, and the fourth, which has no DesignSize, expects that same
    // 640 by 960 to remain.
    const Case cases[] = {
        {R"(<Option AnimationInterval="30"><DesignSize Width="640" Height="1136"/></Option>)", 1.0 / 30, {640, 1136}},
        {R"(<Option><DesignSize Width="320" Height="480"/></Option>)", 1.0 / 60, {320, 480}},
        {R"(<Option AnimationInterval="0"><DesignSize Width="640.7" Height="960"/></Option>)", 1.0 / 60, {640, 960}},
        {R"(<Option AnimationInterval="-5"/>)", 1.0 / 60, {640, 960}},  // no size: the previous one stays
    };
    TestApp app;
    GLView::getInstance()->setFrameSize(640, 1136);
    for (const auto& c : cases) {
        std::string path = writeProject(std::string("<Project>") + c.option + "</Project>");
        app.LoadFromFile(path);
        EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), c.interval) << c.option;
        EXPECT_EQ(GLView::getInstance()->getDesignResolutionSize(), c.design) << c.option;
        EXPECT_EQ(GLView::getInstance()->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    }
    app.LoadFromFile("/nonexistent/HelloWorldProj.xml");
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    // Option is never closed here. The text asks for 30, yet the interval must still be 1/60
    // afterwards, so nothing from a document that fails to parse is applied.
    app.LoadFromFile(writeProject("<Project><Option AnimationInterval=\"30\"></Project>"));  // broken XML
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
}
