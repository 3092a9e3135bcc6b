/*
 * Drives scroll views with scripted touches and stepped frames, and checks where the content comes
 * to rest. A test adds a view to the fixture's running scene, sends it a drag or tap, steps until
 * isScrolling() turns false and compares the content offset. Offsets are the container's position
 * in the view: 0 shows the bottom-left of the content and more negative values show what lies
 * further up or right. Tests that loop over cases remove the view after each one, so that it
 * cannot take the next case's touches. Drags that end with still frames before the release do not
 * fling, which makes their end points exact.
 */
#include <string>
#include <vector>

#include "engine/nodes/ScrollView.h"
#include "unit/engine_scroll/ScrollFixture.h"

using namespace stage;
using stagetest::ScrollFixture;

namespace {

// Counts reports; an engine object, so the view links it weakly.
class Watcher : public Node, public ScrollViewDelegate {
public:
    // The creation reference goes to the autorelease pool, so a test that needs the watcher for
    // longer has to hold it in a RefPtr.
    static Watcher* create() {
        auto* w = new Watcher();
        w->init();
        w->autorelease();
        return w;
    }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
};

// A plain object: linked by a plain pointer.
struct PlainWatcher : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    int scrolls = 0;
};

// Adds views at the scene's origin, so for them touch points, view points and world points are the
// same numbers. Vertical scrolling with bounce is the default setup.
class ScrollViewTest : public ScrollFixture {
protected:
    ScrollView* addView(Size view, Size content, ScrollView::Direction direction = ScrollView::Direction::Vertical,
                        bool bounce = true) {
        ScrollView* v = ScrollView::create(view);
        v->setContainerSize(content);
        v->setDirection(direction);
        v->setBounceable(bounce);
        scene_->addChild(v);
        return v;
    }
};

// Allows 0.01 for float steps along a drag or an animation; the text names the case, as several
// cases share one call.
void expectPoint(Point actual, Point expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

// The smallest offset is view minus content x zoom, per axis, and the largest is 0. For 1000 x
// 3000 content that is 640 - 1000 = -360 and 1136 - 3000 = -1864; at zoom 2 it is 640 - 1280 =
// -640. Content smaller than the view gives a minimum above the maximum, such as 640 - 200 = 440,
// so code that uses the range must not take min <= max for granted.
TEST_F(ScrollViewTest, ContainerOffsetRangeFollowsViewContentAndZoom) {
    struct Case {
        const char* name;
        Size view, content;
        float zoom;
        Point min;
    } cases[] = {
        {"content larger than the view", {640, 1136}, {1000, 3000}, 1.f, {-360, -1864}},
        {"content smaller than the view", {640, 1136}, {200, 100}, 1.f, {440, 1036}},
        {"content equal to the view", {300, 400}, {300, 400}, 1.f, {0, 0}},
        {"zoomed in twice", {640, 1136}, {640, 1136}, 2.f, {-640, -1136}},
        {"empty container", {640, 1136}, {0, 0}, 1.f, {640, 1136}},
    };
    for (const Case& c : cases) {
        ScrollView* v = addView(c.view, c.content, ScrollView::Direction::Both);
        // The limits come before the zoom because setZoomScale() clamps to them.
        v->setMinScale(0.5f);
        v->setMaxScale(2.f);
        v->setZoomScale(c.zoom);
        expectPoint(v->minContainerOffset(), c.min, c.name);
        expectPoint(v->maxContainerOffset(), Point(0, 0), c.name);
        v->removeFromParent();
    }
}

// Direct and animated moves must end at the same clamped offset. For the 200 x 100 content the
// range is inverted: x rests at 0, which is the left edge, and y at 1136 - 100 = 1036, which puts
// its top at the view's top.
TEST_F(ScrollViewTest, WithoutBounceEveryOffsetIsClampedIntoRange) {
    // View 640 x 1136 over content 1000 x 3000: x in [-360, 0], y in [-1864, 0].
    struct Case {
        const char* name;
        Size content;
        Point asked, got;
    } cases[] = {
        {"beyond the origin", {1000, 3000}, {100, 250}, {0, 0}},
        {"beyond the far end", {1000, 3000}, {-500, -2000}, {-360, -1864}},
        {"inside", {1000, 3000}, {-100, -900}, {-100, -900}},
        {"mixed", {1000, 3000}, {-400, 10}, {-360, 0}},
        // Short and narrow content rests against the top-left corner.
        {"small content", {200, 100}, {-50, -70}, {0, 1036}},
    };
    for (const Case& c : cases) {
        ScrollView* v = addView({640, 1136}, c.content, ScrollView::Direction::Both, false);
        v->setContentOffset(c.asked);
        expectPoint(v->getContentOffset(), c.got, c.name);
        // Goes back to the origin first; otherwise the animated call would begin where the direct
        // one had just left the content.
        v->setContentOffset(Point(0, 0));
        v->setContentOffset(c.asked, true);
        EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); }, 60)) << c.name;
        expectPoint(v->getContentOffset(), c.got, std::string(c.name) + " (animated)");
        v->removeFromParent();
    }
}

// With bounce, an offset of 300 lies beyond the maximum of 0 and is still accepted. Neither
// setting it nor letting frames pass pulls it back; the end of a touch does, even one that never
// moved.
TEST_F(ScrollViewTest, WithBounceOffsetsAreTakenAsGivenUntilARelease) {
    ScrollView* v = addView({640, 1136}, {640, 3000});
    v->setContentOffset(Point(0, 300));
    expectPoint(v->getContentOffset(), Point(0, 300), "no clamp while bouncing");
    frames(30);
    expectPoint(v->getContentOffset(), Point(0, 300), "no relocation without a touch");
    tap(Point(320, 500));
    EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); }));
    expectPoint(v->getContentOffset(), Point(0, 0), "back to the edge after the release");
}

// With relocation on taps switched off, a tap alone leaves an out-of-range offset in place. A drag
// still ends in relocation, and a tap that interrupts this must not strand the content halfway.
TEST_F(ScrollViewTest, WithoutRelocationOnTapsOnlyADragOrACaughtMotionBringsTheContentBack) {
    ScrollView* v = addView({640, 1136}, {640, 3000});
    v->setRelocatesAfterTap(false);
    v->setContentOffset(Point(0, 300));
    tap(Point(320, 500));
    frames(30);
    expectPoint(v->getContentOffset(), Point(0, 300), "a tap leaves the offset set on purpose");

    // A drag is a scroll: the content goes back into range after it.
    drag(Point(320, 500), Point(320, 540), 4, 20);
    EXPECT_TRUE(v->isScrolling()) << "gliding back";
    // A tap that catches the glide still lets the content settle in range.
    tap(Point(320, 500));
    // The offset was 300 + 40 = 340 at the release, so the glide has to cover that distance down
    // to 0 in spite of the tap.
    EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); }));
    expectPoint(v->getContentOffset(), Point(0, 0), "back at the edge");
}

// Steps count from the top-left of the content, not from offset 0. The top of the list is at 450 -
// 1000 = -550. Dragging 70 leaves it 70 from the top, nearest to one step of 50, so it rests at
// -500; dragging 80 is nearer to two steps and rests at -450. The strip goes to -130 and rests at
// three steps, -150.
TEST_F(ScrollViewTest, SnapIntervalRestsTheContentOnWholeStepsFromItsTopLeft) {
    struct Case {
        const char* name;
        ScrollView::Direction direction;
        Size view, content;
        Point start, from, to;
        Point rest;
    } cases[] = {
        // A list of 50-point rows read from the top: the top edge rests at offset -550.
        {"list, dragged 70 up", ScrollView::Direction::Vertical, {200, 450}, {200, 1000}, {0, -550}, {100, 100},
         {100, 170}, {0, -500}},
        {"list, dragged 80 up", ScrollView::Direction::Vertical, {200, 450}, {200, 1000}, {0, -550}, {100, 100},
         {100, 180}, {0, -450}},
        {"list, pulled past its top", ScrollView::Direction::Vertical, {200, 450}, {200, 1000}, {0, -550}, {100, 300},
         {100, 200}, {0, -550}},
        // A strip of 50-point cells read from the left.
        {"strip, dragged 130 left", ScrollView::Direction::Horizontal, {200, 100}, {400, 100}, {0, 0}, {150, 50},
         {20, 50}, {-150, 0}},
        {"strip, dragged to its far end", ScrollView::Direction::Horizontal, {200, 100}, {400, 100}, {-150, 0},
         {150, 50}, {10, 50}, {-200, 0}},
    };
    for (const Case& c : cases) {
        ScrollView* v = addView(c.view, c.content, c.direction);
        v->setSnapInterval(50);
        v->setContentOffset(c.start);
        // The 20 still frames rule out a fling, so the snap starts from exactly the dragged
        // offset. Two cases leave the range, at -650 in the list and -290 in the strip, and come
        // back to its ends at -550 and -200.
        drag(c.from, c.to, 5, 20);
        EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); })) << c.name;
        expectPoint(v->getContentOffset(), c.rest, c.name);
        v->removeFromParent();
    }
    // Without a step the content rests where it was let go.
    ScrollView* free = addView({200, 450}, {200, 1000});
    free->setContentOffset(Point(0, -550));
    drag(Point(100, 100), Point(100, 170), 5, 20);
    EXPECT_TRUE(stepUntil([&] { return !free->isScrolling(); }));
    // -550 + 70 = -480, which is not a whole number of 50-point steps from the top.
    expectPoint(free->getContentOffset(), Point(0, -480), "no snapping by default");
}

// The finger travels 400 points while the content is already at its limit of 0. With bounce the
// offset follows one to one up to 400 and returns after the release; without it the offset never
// leaves 0.
TEST_F(ScrollViewTest, DragBeyondAnEdgeClampsOrBouncesBack) {
    struct Case {
        const char* name;
        bool bounce;
        Point from, to;
        Point end;
    } cases[] = {
        // Content 640 x 3000 in a 640 x 1136 view starts at offset (0, 0), its bottom.
        {"bounce off, pulled past the bottom", false, {320, 300}, {320, 700}, {0, 0}},
        {"bounce on, pulled past the bottom", true, {320, 300}, {320, 700}, {0, 0}},
    };
    for (const Case& c : cases) {
        ScrollView* v = addView({640, 1136}, {640, 3000}, ScrollView::Direction::Vertical, c.bounce);
        float peak = 0;
        touches()->touchBegan(1, c.from);
        // The steps are written out instead of using drag(), because the peak has to be read on
        // each frame and isDragging() checked while the finger is still down.
        for (int i = 1; i <= 10; ++i) {
            touches()->touchMoved(1, c.from + (c.to - c.from) * (i / 10.f));
            frames(1);
            peak = std::max(peak, v->getContentOffset().y);
        }
        EXPECT_TRUE(v->isDragging()) << c.name;
        if (c.bounce) {
            EXPECT_NEAR(peak, 400.f, 0.01f) << c.name << ": the content follows the finger past the edge";
        } else {
            EXPECT_EQ(peak, 0.f) << c.name;
        }
        touches()->touchEnded(1, c.to);
        EXPECT_FALSE(v->isDragging()) << c.name;
        EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); })) << c.name;
        expectPoint(v->getContentOffset(), c.end, c.name);
        v->removeFromParent();
    }
}

// Eight steps of 50 points take the offset from -3000 to -3400. The release follows the last move
// without a pause, so the content keeps that speed and slows down by itself. The range ends at
// 1136 - 6000 = -4864, far enough away for the fling to stop on its own.
TEST_F(ScrollViewTest, FlingDeceleratesInAppTimeAndStopsInRange) {
    ScrollView* v = addView({640, 1136}, {640, 6000});
    v->setContentOffset(Point(0, -3000));
    // A quick drag downwards (content down, offset falls) released while moving.
    drag(Point(320, 900), Point(320, 500), 8);
    float atRelease = v->getContentOffset().y;
    EXPECT_NEAR(atRelease, -3400.f, 0.01f);
    EXPECT_TRUE(v->isScrolling());
    frames(1);
    EXPECT_LT(v->getContentOffset().y, atRelease) << "the content keeps going after the release";
    EXPECT_TRUE(stepUntil([&] { return !v->isScrolling(); }));
    float rest = v->getContentOffset().y;
    EXPECT_LT(rest, atRelease - 100.f);
    EXPECT_GE(rest, v->minContainerOffset().y);
    frames(10);
    // Compared exactly, since a view that reports it has stopped may not creep on by even a
    // fraction.
    EXPECT_EQ(v->getContentOffset().y, rest) << "stays put once stopped";

    // Held still before the release: no fling.
    drag(Point(320, 900), Point(320, 700), 5, 30);
    float held = v->getContentOffset().y;
    frames(30);
    // After 30 still frames the finger has no speed left to hand over, so the offset at the
    // release is already the final one.
    EXPECT_EQ(v->getContentOffset().y, held);
}

// The drag carries the offset from -100 to 300, past the edge at 0, and lets go while still
// moving. The content must settle back at 0, the largest offset allowed.
TEST_F(ScrollViewTest, FlingIntoAnEdgeWithBounceComesBack) {
    ScrollView* v = addView({640, 1136}, {640, 3000});
    v->setContentOffset(Point(0, -100));
    drag(Point(320, 300), Point(320, 700), 4);  // 100 points per frame towards the edge
    bool wentBeyond = false;
    EXPECT_TRUE(stepUntil([&] {
        // Sampled inside the predicate, so it is checked on each frame of the motion and not just
        // at the end.
        wentBeyond = wentBeyond || v->getContentOffset().y > 0;
        return !v->isScrolling();
    }));
    EXPECT_TRUE(wentBeyond);
    expectPoint(v->getContentOffset(), Point(0, 0), "relocated to the edge");
}

// The finger moves by (-100, 60), and an axis the direction leaves out must not change. Starting
// at (-500, -500), well inside the range on both axes, keeps clamping and relocation out of the
// result.
TEST_F(ScrollViewTest, DirectionDecidesWhichAxesFollowTheFinger) {
    struct Case {
        ScrollView::Direction direction;
        Point moved;
    } cases[] = {
        {ScrollView::Direction::Horizontal, {-100, 0}},
        {ScrollView::Direction::Vertical, {0, 60}},
        {ScrollView::Direction::Both, {-100, 60}},
        {ScrollView::Direction::None, {0, 0}},
    };
    for (const Case& c : cases) {
        ScrollView* v = addView({640, 1136}, {2000, 3000}, c.direction);
        v->setContentOffset(Point(-500, -500));
        drag(Point(300, 300), Point(200, 360), 4, 20);
        stepUntil([&] { return !v->isScrolling(); });
        std::string name = "direction " + std::to_string(static_cast<int>(c.direction));
        expectPoint(v->getContentOffset(), Point(-500, -500) + c.moved, name);
        // The flag describes the finger, not the content, so it is set with Direction::None too.
        // Callers can use it to tell a tap from a drag on a view that does not scroll.
        EXPECT_TRUE(v->isTouchMoved()) << name << ": moved even when nothing can scroll";
        v->removeFromParent();
    }
}

// A move of (3, 5), about 5.8 points, is too short to count as a drag: the view tracks the finger
// but neither scrolls nor sets the moved flag.
TEST_F(ScrollViewTest, SmallJitterIsATapAndTheMovedFlagLastsUntilTheNextTouch) {
    ScrollView* v = addView({640, 1136}, {640, 3000});
    v->setContentOffset(Point(0, -1000));
    touches()->touchBegan(1, Point(320, 500));
    touches()->touchMoved(1, Point(323, 505));
    EXPECT_TRUE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());
    touches()->touchEnded(1, Point(323, 505));
    expectPoint(v->getContentOffset(), Point(0, -1000), "a tap does not scroll");

    drag(Point(320, 500), Point(320, 600), 5, 20);
    EXPECT_TRUE(v->isTouchMoved()) << "still readable after the release";
    // The distance used up before the drag is recognised is not lost: 100 points of finger travel
    // give exactly -1000 + 100 = -900.
    expectPoint(v->getContentOffset(), Point(0, -900), "the content followed the whole way");
    touches()->touchBegan(1, Point(320, 500));
    EXPECT_FALSE(v->isTouchMoved());
    touches()->touchEnded(1, Point(320, 500));
}

// The view rect adds up the parents' positions: 100 + 50 = 150 and 200 + 50 = 250, so it spans x
// 150 to 350 and y 250 to 550. What decides is where the touch begins; one that starts inside goes
// on scrolling after it has left the rect.
TEST_F(ScrollViewTest, TouchesOutsideTheViewRectAreIgnored) {
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    scene_->addChild(holder);
    ScrollView* v = ScrollView::create(Size(200, 300));
    v->setContainerSize(Size(200, 1000));
    v->setDirection(ScrollView::Direction::Vertical);
    v->setPosition(50, 50);
    holder->addChild(v);
    Rect rect = v->getViewRect();
    expectPoint(rect.origin, Point(150, 250), "view rect origin in world space");
    expectPoint(Point(rect.size.width, rect.size.height), Point(200, 300), "view rect size");

    drag(Point(100, 300), Point(100, 500), 5, 20);  // left of the view
    EXPECT_FALSE(v->isTouchMoved());
    expectPoint(v->getContentOffset(), Point(0, 0), "outside: nothing");
    drag(Point(200, 260), Point(200, 100), 5, 20);  // starts inside, leaves the view
    // The finger ends at y 100, 150 points below the rect, and its full travel of 160 counts.
    expectPoint(v->getContentOffset(), Point(0, -160), "inside: follows even beyond the view");
}

// The inner view spans y 400 to 700 and the outer one ends at 500, which leaves a height of 100.
// Once the outer view stops clipping it no longer limits the inner rect, and the full 300 comes
// back.
TEST_F(ScrollViewTest, NestedViewRectIsCutByTheOuterClippingView) {
    ScrollView* outer = addView({640, 500}, {640, 2000});
    ScrollView* inner = ScrollView::create(Size(300, 300));
    inner->setPosition(100, 400);  // sticks out 200 points above the outer view
    outer->getContainer()->addChild(inner);
    Rect r = inner->getViewRect();
    expectPoint(r.origin, Point(100, 400), "origin");
    expectPoint(Point(r.size.width, r.size.height), Point(300, 100), "cut to the outer view");
    outer->setClippingToBounds(false);
    EXPECT_EQ(inner->getViewRect().size.height, 300.f);
}

// The view does not keep its delegate alive. A delegate that is an engine object turns into null
// when it dies, while a plain one has to be unlinked by its owner.
TEST_F(ScrollViewTest, DelegateIsToldOfScrollsAndZoomsWhileItLives) {
    ScrollView* v = addView({640, 1136}, {640, 3000});
    v->setMinScale(1.f);
    v->setMaxScale(2.f);
    RefPtr<Watcher> watcher(Watcher::create());
    v->setDelegate(watcher.get());
    drag(Point(320, 500), Point(320, 300), 5, 20);
    EXPECT_GT(watcher->scrolls, 0);
    v->setZoomScale(1.5f);
    EXPECT_EQ(watcher->zooms, 1);
    v->setZoomScale(9.f);  // clamped to 2
    EXPECT_FLOAT_EQ(v->getZoomScale(), 2.f);
    // The zoom is clamped from 9 to 2, but it did change from 1.5, so this counts as a second
    // report.
    EXPECT_EQ(watcher->zooms, 2);
    int before = watcher->scrolls;
    v->setContentOffset(v->getContentOffset());
    EXPECT_EQ(watcher->scrolls, before) << "no report when nothing moved";

    watcher.reset();  // the delegate dies
    frames(1);
    EXPECT_EQ(v->getDelegate(), nullptr);
    // Scrolls and zooms with the delegate gone, which must work without anyone to report to.
    drag(Point(320, 300), Point(320, 600), 5);
    stepUntil([&] { return !v->isScrolling(); });
    v->setZoomScale(1.f);

    PlainWatcher plain;
    v->setDelegate(&plain);
    v->setContentOffset(Point(0, -50));
    EXPECT_EQ(plain.scrolls, 1);
    // Has to happen before the watcher goes out of scope: the view stays in the scene and holds a
    // plain pointer to it.
    v->setDelegate(nullptr);
}

// The first scroll report takes the view out of its parent while the view is still handling the
// touch move that caused it. The view therefore has to survive until that call returns, and the
// rest of the drag must go on without it.
TEST_F(ScrollViewTest, DelegateMayRemoveTheViewWhileItScrolls) {
    struct Remover : Node, ScrollViewDelegate {
        void scrollViewDidScroll(ScrollView* view) override { view->removeFromParent(); }
    };
    WeakRef<ScrollView> weak;
    {
        RefPtr<Remover> remover(new Remover());
        // Gives up the reference from new, leaving the RefPtr as the only owner; without this the
        // remover would never be freed.
        remover->release();
        ScrollView* v = addView({640, 1136}, {640, 3000});
        weak = v;
        v->setDelegate(remover.get());
        drag(Point(320, 300), Point(320, 700), 5);
        frames(30);
    }
    // The weak reference is read after frames have passed, so references held only for the
    // duration of the callback are gone by then.
    EXPECT_FALSE(weak) << "the view was released once it left the scene";
    // The touch is ended after its view has left, and the dispatcher must still forget it.
    EXPECT_EQ(touches()->activeTouchCount(), 0u);
}
