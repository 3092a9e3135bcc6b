// The sample layout, which uses every node kind, looks as it did when it was last checked.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "golden/render/GoldenImage.h"
#include "host/desktop/LayoutPreview.h"

using namespace stage;

TEST(SampleLayout, EveryNodeKindAsCommitted) {
    Renderer renderer;  // real text sizes from the start
    // The director is one shared instance, so it is reset both here and at the end to keep this
    // test's scene apart from other tests.
    Director::getInstance()->reset();
    const char* src = std::getenv("VEXO_SOURCE_DIR");
    auto& files = FileUtils::getInstance();
    // Without VEXO_SOURCE_DIR the resources are sought below the working directory, which must
    // then be the source root.
    files.setResourceRoot(std::string(src ? src : ".") + "/Resources");
    files.addSearchPath("Vexo640x1136");
    GLView* view = GLView::getInstance();
    view->setFrameSize(320, 568);
    // Both axes scale by the same half (320 / 640 and 568 / 1136), so ExactFit distorts nothing.
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::ExactFit);
    Director::getInstance()->setOpenGLView(view);

    std::string error;
    Scene* scene = desktop::LayoutPreview::scene("SampleLayout.xml", error);
    ASSERT_NE(scene, nullptr) << error;
    Director::getInstance()->runWithScene(scene);
    // Thirty fixed steps make half a second of scene time, whatever the real clock does.
    for (int i = 0; i < 30; ++i) Director::getInstance()->mainLoop(1.f / 60);

    Canvas canvas;
    ASSERT_TRUE(renderer.renderRunningScene(canvas));
    EXPECT_TRUE(rendertest::GoldenImage::matches(canvas, "sample_layout"));
    Director::getInstance()->reset();
}
