// The cover flow: display positions, the five-node window, swipes and their threshold,
// the Up and Down steps with their animation, and the ends of the list.

#include <string>
#include <vector>

#include "Classes/toolkit/FTinyCoverFlow.h"
#include "unit/engine_scroll/ScrollFixture.h"

using namespace stage;

namespace {

// Records the calls of the flow so that tests can compare which items were requested and dropped,
// and in what order. Being a Node, it is reference counted, which lets a test destroy it while the
// flow is still in use.
class Covers : public Node, public FTinyCoverFlowDataSourceDelegate {
public:
    // The result is autoreleased, so the caller has to retain it, as make() does through the
    // covers member.
    static Covers* create(unsigned count) {
        auto* c = new Covers();
        c->init();
        c->count = count;
        c->autorelease();
        return c;
    }
    Node* FTCFDataSourceNodeAtIndex(FTinyCoverFlow*, unsigned index) override {
        // Recorded before the hole check, so a request that is answered with null still shows up
        // in the list.
        asked.push_back(index);
        if (index == hole) return nullptr;
        Node* n = Node::create();
        n->setContentSize(Size(100, 150));
        // The tag carries the index along with the node, and the removal callback checks it.
        n->setTag(static_cast<int>(index));
        return n;
    }
    unsigned FTCFDataSourceNodeCount(FTinyCoverFlow*) override { return count; }
    void FTCFDelegateNodeWillRemove(FTinyCoverFlow*, Node* node, unsigned index) override {
        removed.push_back(index);
        // A node reported under the wrong index adds 999, which no test expects, so the comparison
        // of the removed list fails.
        if (node->getTag() != static_cast<int>(index)) removed.push_back(999);
    }

    unsigned count = 0;
    // The default lies beyond every item count used here, so no item is missing unless a test sets
    // a hole.
    unsigned hole = 999;
    std::vector<unsigned> asked, removed;
};

using Indexes = std::vector<unsigned>;

}  // namespace

class CoverFlowTest : public stagetest::ScrollFixture {
protected:
    // A 600 x 300 view with its lower-left corner at (20, 40).
    FTinyCoverFlow* make(unsigned count) {
        // Keeps the source alive for the test. A loop that calls make() again clears the scene
        // first, so the earlier view is removed before its source is replaced.
        covers = Covers::create(count);
        FTinyCoverFlow* v = FTinyCoverFlow::create(Size(600, 300), covers.get());
        v->setPosition(320, 190);
        scene_->addChild(v);
        return v;
    }
    // Indexes of the items that have a node.
    static Indexes shown(FTinyCoverFlow* v) {
        // Built in ascending order, so the result can be compared directly with a literal list.
        Indexes out;
        for (unsigned i = 0; i < v->getNodeCount(); ++i) {
            if (v->getNodeAtIndex(i)) out.push_back(i);
        }
        return out;
    }
    // The whole distance comes in one move, which starts inside the view. A negative dx moves the
    // focus to the next item, a positive one to the previous item.
    static void swipe(float dx) {
        touches()->touchBegan(1, Point(300, 200));
        touches()->touchMoved(1, Point(300 + dx, 200));
        touches()->touchEnded(1, Point(300 + dx, 200));
    }
    // Returns whether the animation ended within the limit of 120, so callers assert the result
    // instead of waiting forever on a stuck step.
    static bool settle(FTinyCoverFlow* v) {
        return stepUntil([v] { return !v->isAnimating(); }, 120);
    }
    // The node of `index` is at `at`, scaled by `scale`, `above` z-orders over the view.
    static void expectPlaced(FTinyCoverFlow* v, unsigned index, Point at, float scale, int above) {
        Node* n = v->getNodeAtIndex(index);
        // Stops before the null pointer is used below, though the calling test itself continues.
        ASSERT_NE(n, nullptr) << "item " << index;
        EXPECT_EQ(n->getPosition(), at) << "item " << index;
        EXPECT_FLOAT_EQ(n->getScale(), scale) << "item " << index;
        EXPECT_EQ(n->getLocalZOrder(), v->getLocalZOrder() + above) << "item " << index;
        EXPECT_TRUE(n->isVisible()) << "item " << index;
    }

    RefPtr<Covers> covers;
    // In the view's own coordinates: 10, 50 and 90 percent of the 600 width, at half the 300
    // height.
    const Point prev{60, 150}, focus{300, 150}, next{540, 150};
};

TEST_F(CoverFlowTest, DisplayPositionsFollowTheSize) {
    FTinyCoverFlow* v = make(0);
    EXPECT_EQ(v->getPosFocus(), focus);
    EXPECT_EQ(v->getPosPrev(), prev);
    EXPECT_EQ(v->getPosNext(), next);
    // Resizing must recompute the positions: 10 and 90 percent of 1000 give 100 and 900, and half
    // of 200 gives 100.
    v->setContentSize(Size(1000, 200));
    EXPECT_EQ(v->getPosPrev(), Point(100, 100));
    EXPECT_EQ(v->getPosNext(), Point(900, 100));
}

TEST_F(CoverFlowTest, AnEmptyDataSourceShowsNothingAndSwipesDoNothing) {
    FTinyCoverFlow* v = make(0);
    EXPECT_EQ(v->getChildrenCount(), 0u);
    EXPECT_EQ(v->getFocusNode(0), nullptr);
    swipe(-40);
    swipe(40);
    v->Down();
    v->Up();
    v->setFocus(0);
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(v->getFocus(), 0u);
    // With a count of zero, not even item 0 may be requested.
    EXPECT_TRUE(covers->asked.empty());
}

TEST_F(CoverFlowTest, ASingleItemSitsInTheMiddleAndCannotStep) {
    FTinyCoverFlow* v = make(1);
    expectPlaced(v, 0, focus, 1.f, 3);
    EXPECT_EQ(v->getFocusNode(0), v->getNodeAtIndex(0));
    // The argument is an offset from the focused item, not an index, so 1 means the neighbour that
    // a single item does not have.
    EXPECT_EQ(v->getFocusNode(1), nullptr);
    v->Down();
    EXPECT_FALSE(v->isAnimating());
    v->Up();
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(v->getFocus(), 0u);
}

TEST_F(CoverFlowTest, SetFocusThreeOnTenMakesItemsOneToFiveAndShowsTwoToFour) {
    FTinyCoverFlow* v = make(10);
    // The window is the focus plus two items on either side, cut at the ends of the list. Focus 0
    // gives 0 to 2, and focus 3 gives 1 to 5.
    EXPECT_EQ(covers->asked, (Indexes{0, 1, 2}));
    covers->asked.clear();
    v->setFocus(3);
    // Items 1 and 2 belong to both windows, yet they are dropped and requested again, because
    // setFocus rebuilds the window instead of reusing nodes.
    EXPECT_EQ(covers->removed, (Indexes{0, 1, 2}));
    EXPECT_EQ(covers->asked, (Indexes{1, 2, 3, 4, 5}));
    EXPECT_EQ(shown(v), (Indexes{1, 2, 3, 4, 5}));
    EXPECT_EQ(v->getChildrenCount(), 5u);
    expectPlaced(v, 3, focus, 1.f, 3);
    expectPlaced(v, 2, prev, 0.7f, 2);
    expectPlaced(v, 4, next, 0.7f, 2);
    expectPlaced(v, 1, prev, 0.001f, 1);  // there, too small to see
    expectPlaced(v, 5, next, 0.001f, 1);
    EXPECT_EQ(v->getFocusNode(0), v->getNodeAtIndex(3));

    v->setFocus(10);  // beyond the items
    // An index past the end is ignored; it is not clamped to the last item, 9.
    EXPECT_EQ(v->getFocus(), 3u);
}

TEST_F(CoverFlowTest, ASwipeStepMustExceedTenPoints) {
    struct Case {
        float dx;
        unsigned focusAfter;
    };
    // The limit is strict in both directions: exactly 10 does nothing, while 10.5 steps back to 2
    // and -10.5 steps on to 4.
    const Case cases[] = {{10.f, 3}, {10.5f, 2}, {-10.f, 3}, {-10.5f, 4}, {3.f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.dx));
        // Removes the view of the previous case, which would otherwise still be there to take the
        // swipe.
        scene_->removeAllChildren();
        FTinyCoverFlow* v = make(10);
        v->setFocus(3);
        swipe(c.dx);
        EXPECT_EQ(v->getFocus(), c.focusAfter);
        EXPECT_EQ(v->isAnimating(), c.focusAfter != 3);
    }
}

TEST_F(CoverFlowTest, DownAnimatesOneStepAndIgnoresSwipesUntilItEnds) {
    FTinyCoverFlow* v = make(10);
    v->setFocus(3);
    covers->asked.clear();
    covers->removed.clear();
    swipe(-30);
    // The focus changes as soon as the step starts, not when the animation ends.
    EXPECT_EQ(v->getFocus(), 4u);
    EXPECT_TRUE(v->isAnimating());
    EXPECT_EQ(covers->asked, Indexes{5});     // the next neighbour, made fresh
    EXPECT_EQ(covers->removed, (Indexes{5, 1}));  // the old node of 5, and 1 left the window
    EXPECT_EQ(shown(v), (Indexes{2, 3, 4, 5}));

    // Far enough to be between the two positions, but not finished. Item 4 travels from x 540 to x
    // 300.
    frames(10);
    Node* middle = v->getNodeAtIndex(4);
    EXPECT_GT(middle->getPosition().x, focus.x);  // on its way in
    EXPECT_LT(middle->getPosition().x, next.x);
    swipe(-30);
    swipe(30);
    // The swipes go in opposite directions, so each is followed by a third, and the focus of 4
    // rules out a net change but not the order.
    EXPECT_EQ(v->getFocus(), 4u);

    ASSERT_TRUE(settle(v));
    expectPlaced(v, 4, focus, 1.f, 3);
    expectPlaced(v, 3, prev, 0.7f, 2);
    expectPlaced(v, 5, next, 0.7f, 2);
    expectPlaced(v, 2, prev, 0.001f, 1);
    EXPECT_EQ(v->getNodeAtIndex(6), nullptr);

    // The next step makes item 6, which grows in at the far side.
    swipe(-30);
    ASSERT_TRUE(settle(v));
    EXPECT_EQ(v->getFocus(), 5u);
    expectPlaced(v, 6, next, 0.7f, 2);
    EXPECT_EQ(shown(v), (Indexes{3, 4, 5, 6}));
}

TEST_F(CoverFlowTest, UpGoesBackOneStep) {
    FTinyCoverFlow* v = make(10);
    v->setFocus(3);
    covers->removed.clear();
    v->Up();
    EXPECT_EQ(v->getFocus(), 2u);
    // The mirror image of Down: item 1, the new neighbour of focus 2, is replaced by a fresh node,
    // and item 5 leaves the window at the far side.
    EXPECT_EQ(covers->removed, (Indexes{1, 5}));
    ASSERT_TRUE(settle(v));
    expectPlaced(v, 2, focus, 1.f, 3);
    expectPlaced(v, 1, prev, 0.7f, 2);
    expectPlaced(v, 3, next, 0.7f, 2);
    expectPlaced(v, 4, next, 0.001f, 1);
    EXPECT_EQ(shown(v), (Indexes{1, 2, 3, 4}));
}

TEST_F(CoverFlowTest, StepsStopAtBothEnds) {
    FTinyCoverFlow* v = make(3);
    v->Up();
    EXPECT_FALSE(v->isAnimating());
    v->setFocus(2);
    v->Down();
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(v->getFocus(), 2u);
}

TEST_F(CoverFlowTest, AStepWhoseMovingItemHasNoNodeStillEnds) {
    struct Case {
        const char* name;
        bool down;
        unsigned start, hole, end;
    };
    // The animation needs a node to carry it: the arriving item on the way down, the leaving one
    // on the way up. With the hole in that place, the step must still finish and release the block
    // on further steps.
    const Case cases[] = {
        {"down into an empty middle", true, 0, 1, 1},
        {"up out of an empty middle", false, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        FTinyCoverFlow* v = make(5);
        // Set after make() has already fetched items 0 to 2, so it affects requests from here on.
        covers->hole = c.hole;
        v->setFocus(c.start);
        if (c.down) v->Down();
        else v->Up();
        EXPECT_TRUE(v->isAnimating());
        ASSERT_TRUE(settle(v));
        EXPECT_EQ(v->getFocus(), c.end);
        v->Down();
        EXPECT_TRUE(v->isAnimating()) << "the next step is allowed";
    }
}

TEST_F(CoverFlowTest, ReloadingMidStepDropsEveryNodeAndAllowsTheNextStep) {
    FTinyCoverFlow* v = make(10);
    v->setFocus(3);
    v->Down();
    covers->removed.clear();
    // The list shrinks while items 4 and 5 still have nodes. Both must be reported as removed
    // although their indexes are now out of range.
    covers->count = 4;
    v->reloadData();
    EXPECT_FALSE(v->isAnimating());
    EXPECT_EQ(covers->removed, (Indexes{2, 3, 4, 5}));
    EXPECT_EQ(v->getFocus(), 0u);
    EXPECT_EQ(v->getNodeCount(), 4u);
    EXPECT_EQ(shown(v), (Indexes{0, 1, 2}));
    // Gives any leftover of the cancelled step time to run; item 0 must not be moved by it.
    frames(60);
    expectPlaced(v, 0, focus, 1.f, 3);
    v->Down();
    EXPECT_TRUE(v->isAnimating());
}

TEST_F(CoverFlowTest, ReplacingTheMovingNodeMidStepEndsTheStep) {
    FTinyCoverFlow* v = make(10);
    v->Down();  // item 1 carries the step
    // The fresh node does not inherit the animation. The step ends at once and the node is placed
    // straight at its final position.
    v->updateNodeIndex(1);
    EXPECT_FALSE(v->isAnimating());
    expectPlaced(v, 1, focus, 1.f, 3);
}

TEST_F(CoverFlowTest, ADataSourceThatDiesIsLetGo) {
    FTinyCoverFlow* v = make(10);
    Node* first = v->getNodeAtIndex(0);
    covers.reset();
    // After this frame the source is gone and both getters must return null instead of a dangling
    // pointer.
    frames(1);
    EXPECT_EQ(v->getDataSource(), nullptr);
    EXPECT_EQ(v->getDelegate(), nullptr);
    v->reloadData();
    v->updateNode();
    // Without a source the reload must leave the existing nodes alone, so item 0 is still the same
    // object. Stepping then works with the nodes already there.
    EXPECT_EQ(v->getNodeAtIndex(0), first);
    v->Down();
    ASSERT_TRUE(settle(v));
    EXPECT_EQ(v->getFocus(), 1u);
}

TEST_F(CoverFlowTest, ItClaimsTouchesOnlyWhileVisibleAndClipsToItsBox) {
    FTinyCoverFlow* v = make(10);
    v->setVisible(false);
    swipe(-30);
    EXPECT_FALSE(v->isAnimating());
    v->setVisible(true);
    swipe(-30);
    EXPECT_TRUE(v->isAnimating());

    Rect clip;
    ASSERT_TRUE(v->getClipRect(clip));
    // The centre (320, 190) less half of 600 x 300 gives the corner (20, 40). The running step
    // does not affect the box.
    EXPECT_EQ(clip, Rect(20, 40, 600, 300));
}
