/*
 * Gives each test built on it a freshly reset director and a view whose design size equals its
 * frame size, so one point is one pixel. Time moves only through frames() and seconds(), which
 * call mainLoop with a fixed step, so results do not depend on the real clock.
 */
#pragma once
// A clean director with a 640 x 1136 window for every engine test.

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace stagetest {

constexpr float kFrame = 1.f / 60.f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Director::getInstance()->reset();
        auto* view = stage::GLView::getInstance();
        view->setFrameSize(640, 1136);
        view->setDesignResolutionSize(640, 1136, stage::ResolutionPolicy::ExactFit);
        stage::Director::getInstance()->setOpenGLView(view);
    }
    void TearDown() override { stage::Director::getInstance()->reset(); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) stage::Director::getInstance()->mainLoop(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: if 1 s / kFrame came out just under 60, plain
    // truncation would run 59.
    static void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
};

}  // namespace stagetest
