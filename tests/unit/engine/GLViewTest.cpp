/*
 * Checks how the view fits a design area into a window frame: scale and viewport origin under
 * different policies, conversion between frame pixels and design points, and a design size that is
 * refused. The view is one shared instance that keeps its values between tests, so each test sets
 * the frame size and then the resolution before it reads anything.
 */
#include <gtest/gtest.h>

#include "engine/director/GLView.h"

using namespace stage;

// The width ratio is 720 / 640 = 1.125 and the height ratio is 1. ShowAll takes the smaller, so
// 640 of 720 pixels are used and 40 stay free on each side. NoBorder takes the larger: the height
// becomes 1278, 142 too many, and the origin moves to -71.
TEST(GLView, PoliciesScaleAndPlaceTheDesignArea) {
    struct Case {
        ResolutionPolicy policy;
        float sx, sy, vx, vy;  // scales and viewport origin
    };
    // A 720 x 1136 frame for a 640 x 1136 design.
    const Case cases[] = {
        {ResolutionPolicy::ExactFit, 720.f / 640, 1, 0, 0},
        {ResolutionPolicy::ShowAll, 1, 1, 40, 0},
        {ResolutionPolicy::NoBorder, 720.f / 640, 720.f / 640, 0, (1136 - 1136 * 720.f / 640) / 2},
    };
    GLView* v = GLView::getInstance();
    for (const auto& c : cases) {
        v->setFrameSize(720, 1136);
        v->setDesignResolutionSize(640, 1136, c.policy);
        EXPECT_FLOAT_EQ(v->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(v->getScaleY(), c.sy);
        EXPECT_FLOAT_EQ(v->getViewPortRect().origin.x, c.vx);
        EXPECT_FLOAT_EQ(v->getViewPortRect().origin.y, c.vy);
        EXPECT_EQ(v->getDesignResolutionSize(), Size(640, 1136));
    }
}

TEST(GLView, FramePixelsTopLeftMapToDesignPointsBottomLeft) {
    GLView* v = GLView::getInstance();
    // The frame is half the design size, so one pixel is two points: x 160 becomes 320. The y axis
    // flips, so the frame's bottom edge at 568 becomes 0.
    v->setFrameSize(320, 568);
    v->setDesignResolutionSize(640, 1136, ResolutionPolicy::ExactFit);
    Point p = v->convertFromFrame(Point(0, 0));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 1136);
    p = v->convertFromFrame(Point(160, 568));
    EXPECT_FLOAT_EQ(p.x, 320);
    EXPECT_FLOAT_EQ(p.y, 0);
    Point back = v->convertToFrame(Point(320, 0));
    EXPECT_FLOAT_EQ(back.x, 160);
    EXPECT_FLOAT_EQ(back.y, 568);
}

TEST(GLView, ZeroDesignSizeKeepsThePreviousResolution) {
    GLView* v = GLView::getInstance();
    v->setFrameSize(640, 1136);
    v->setDesignResolutionSize(320, 568, ResolutionPolicy::ExactFit);
    // One zero side is enough to have the whole call ignored, policy included. The scale stays at
    // 640 / 320 = 2.
    v->setDesignResolutionSize(0, 1136, ResolutionPolicy::ShowAll);
    EXPECT_EQ(v->getDesignResolutionSize(), Size(320, 568));
    EXPECT_EQ(v->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(v->getScaleX(), 2);
}
