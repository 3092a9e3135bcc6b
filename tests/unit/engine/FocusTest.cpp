/*
 * Checks how the focus picks its targets, moves between them and acts on them. The FocusSearch
 * tests feed plain rectangles to the direction and reading-order rules, with no scene at all. The
 * FocusTest cases put buttons, edit boxes and scroll views under a running scene, press keys
 * through the host driver and read the outcome from the director's FocusManager. With the ring
 * hidden, the first direction key just shows it, so cases that need that key to act turn the ring
 * on beforehand.
 */
#include <string>
#include <vector>

#include "engine/director/HostDriver.h"
#include "engine/input/FocusManager.h"
#include "engine/input/FocusSearch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/ControlButton.h"
#include "engine/nodes/EditBox.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "unit/engine/EngineFixture.h"

using namespace stage;
using stagetest::EngineTest;

namespace {

// -- The direction rule on its own ------------------------------------------------------------

struct SearchCase {
    // Printed when the case fails, as the loop below has no other way to tell the cases apart.
    const char* what;
    FocusDirection direction;
    std::vector<Rect> candidates;
    // Index into candidates, or FocusSearch::kNone when nothing qualifies.
    std::size_t expected;
};

// Spans 100 to 200 on both axes with its centre at (150, 150). Y grows upwards, so Down looks for
// boxes whose top is at or below 100. The beam is the band this box sweeps: y 100 to 200 for Left
// and Right, x 100 to 200 for Up and Down.
const Rect kFrom(100, 100, 100, 100);

// In the scored case, major is the gap between facing edges and minor the distance between centres
// across the way: for Rect(400, 210, 10, 10) going up, 210 - 200 = 10 and 405 - 150 = 255. The
// factor 13 makes distance along the way cost far more than drifting sideways.
TEST(FocusSearch, PicksByTheTelevisionRule) {
    const SearchCase cases[] = {
        {"only targets wholly past the edge count", FocusDirection::Right,
         {Rect(150, 100, 100, 100), Rect(400, 100, 100, 100)}, 1},
        {"none past the edge", FocusDirection::Left, {Rect(150, 100, 100, 100), Rect(300, 0, 10, 10)},
         FocusSearch::kNone},
        {"a target in the beam beats a nearer one outside it", FocusDirection::Right,
         {Rect(210, 300, 50, 50), Rect(600, 150, 50, 50)}, 1},
        {"in the beam, the nearer along the way wins", FocusDirection::Down,
         {Rect(100, -200, 100, 50), Rect(120, 0, 100, 50)}, 1},
        {"out of the beam, 13 x major squared + minor squared", FocusDirection::Up,
         // 13 x 10² + 255² = 66325 beats 13 x 80² + 115² = 96425
         {Rect(400, 210, 10, 10), Rect(260, 280, 10, 10)}, 0},
        {"neighbours sharing an edge count", FocusDirection::Down, {Rect(100, 0, 100, 100)}, 0},
        {"equal scores keep the first", FocusDirection::Left, {Rect(0, 100, 50, 100), Rect(0, 100, 50, 100)}, 0},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(FocusSearch::best(kFrom, c.direction, c.candidates), c.expected) << c.what;
    }
}

TEST(FocusSearch, ReadingOrderGoesByRowsFromTheTop) {
    // Two rows of unequal heights, given out of order; a tall box spans into the second row.
    const std::vector<Rect> boxes = {Rect(300, 500, 100, 40), Rect(0, 400, 100, 40), Rect(0, 505, 100, 30),
                                     Rect(150, 480, 100, 80), Rect(150, 390, 100, 40)};
    // The top row holds boxes 2, 3 and 0, at x 0, 150 and 300, though their top edges differ (535,
    // 560 and 540). Sorting by top edge alone would give 3, 0, 2. Boxes 1 and 4 form the lower
    // row, again from left to right.
    EXPECT_EQ(FocusSearch::readingOrder(boxes), (std::vector<std::size_t>{2, 3, 0, 1, 4}));
}

// -- The focus of a running scene -------------------------------------------------------------

class FocusTest : public EngineTest {
protected:
    // The scene has to be running before a case adds targets, so one frame passes here to let the
    // director take it up.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_);
        frames(1);
    }

    static FocusManager& focus() { return *Director::getInstance()->getFocusManager(); }

    // A button of 100 x 60 centred at (x, y) whose taps are logged under its name.
    ControlButton* button(const std::string& name, float x, float y, Node* parent = nullptr) {
        // The name serves as title, node name and log entry, so the focus and the taps can both be
        // checked by the same string. Without a parent the button goes straight into the scene.
        ControlButton* b = ControlButton::create(name, "Arial", 20);
        b->setPreferredSize(Size(100, 60));
        b->setPosition(x, y);
        b->setName(name);
        b->addTargetWithActionForControlEvents(
            nullptr, [this, name](Ref*, ControlEvent) { taps_.push_back(name); }, ControlEvent::TouchUpInside);
        (parent ? parent : static_cast<Node*>(scene_))->addChild(b);
        return b;
    }
    // An empty string stands for no focus, so a comparison with a name fails cleanly instead of
    // reading through a null node.
    static std::string focusedName() {
        Node* n = focus().getFocused();
        return n ? n->getName() : "";
    }
    // Ten rows of 100 points, "row0" on top, filling a container 1000 points high.
    static std::vector<Node*> addRows(ScrollView* list) {
        std::vector<Node*> rows;
        for (int i = 0; i < 10; ++i) {
            Node* row = Node::create();
            row->setFocusable(true);
            row->setName("row" + std::to_string(i));
            row->setContentSize(Size(200, 100));
            // Row 0 covers container y 900 to 1000 and row 9 covers 0 to 100, so going down the
            // list means going to a lower y.
            row->setPosition(0, 900 - i * 100.f);
            list->addChild(row);
            rows.push_back(row);
        }
        return rows;
    }
    // Returns whether the key was taken, which is false when a direction leads nowhere. The answer
    // is saved before the frame runs, and the frame lets removals and scrolling take effect before
    // the caller looks.
    static bool key(host::Key k) {
        bool taken = host::keyDown(k);
        frames(1);
        return taken;
    }

    Scene* scene_ = nullptr;
    std::vector<std::string> taps_;
};

TEST_F(FocusTest, StartsOnThePreferredTargetAndShowsTheRingAtTheFirstKey) {
    button("top", 320, 1000);
    button("main", 320, 500)->setFocusPreferred(true);
    EXPECT_EQ(focusedName(), "main");
    EXPECT_FALSE(focus().isRingShown());
    // Adding the buttons has marked the frame as damaged. Clearing that here means the mark
    // checked after the key comes from the ring appearing.
    Director::getInstance()->takeFrameDamage();

    EXPECT_TRUE(key(host::Key::Up));  // only shows where the focus is
    EXPECT_TRUE(focus().isRingShown());
    EXPECT_EQ(focusedName(), "main");
    EXPECT_TRUE(Director::getInstance()->takeFrameDamage());

    EXPECT_TRUE(key(host::Key::Up));
    EXPECT_EQ(focusedName(), "top");
    EXPECT_TRUE(Director::getInstance()->takeFrameDamage());
    // A refused key leaves the focus where it was instead of dropping it or wrapping round.
    EXPECT_FALSE(key(host::Key::Up));  // nothing further up
    EXPECT_EQ(focusedName(), "top");
}

TEST_F(FocusTest, WithoutAPreferredTargetTheFirstInReadingOrderHasItUntilTheMainItemComes) {
    button("lower", 100, 500);
    button("right", 500, 900);
    button("left", 100, 900);
    EXPECT_EQ(focusedName(), "left");
    // The screen's list loads later: its main item takes the focus nobody moved yet.
    button("poster", 300, 300)->setFocusPreferred(true);
    EXPECT_EQ(focusedName(), "poster");
    focus().setRingShown(true);
    // From poster, no button lies in the beam, so the score decides. Lower is 140 up and 200
    // across: 13 x 140² + 200² = 294800. Left and right are both 540 up and 200 across, which
    // gives 3830800.
    key(host::Key::Up);
    EXPECT_EQ(focusedName(), "lower");
    // Same call that moved the focus to poster above; the difference is that a key has moved the
    // focus in between.
    button("second", 500, 300)->setFocusPreferred(true);
    EXPECT_EQ(focusedName(), "lower");  // once moved, it stays where it was put
}

TEST_F(FocusTest, OkRunsTheHandlersOfATapAndATapMovesTheFocus) {
    button("a", 100, 500);
    button("b", 400, 500);
    focus().setRingShown(true);
    EXPECT_TRUE(key(host::Key::Enter));
    EXPECT_EQ(taps_, (std::vector<std::string>{"a"}));

    // A finger on b moves the focus there; the next key goes on from b.
    const Point b = GLView::getInstance()->convertToFrame(Point(400, 500));
    // The host takes touches in frame pixels while buttons are placed in design points, hence the
    // conversion. Both events use finger 7 and the same spot, so they make up one tap inside b.
    host::touchBegan(7, b.x, b.y);
    host::touchEnded(7, b.x, b.y);
    EXPECT_EQ(focusedName(), "b");
    EXPECT_TRUE(key(host::Key::Left));
    EXPECT_EQ(focusedName(), "a");
    // Next steps through the targets in order and wraps at the end, unlike a direction key, which
    // is refused when nothing lies that way.
    EXPECT_TRUE(key(host::Key::Next));
    EXPECT_EQ(focusedName(), "b");
    EXPECT_TRUE(key(host::Key::Next));  // wraps
    EXPECT_EQ(focusedName(), "a");
}

TEST_F(FocusTest, AButtonThatRemovesItselfOnOkIsSafeAndTheFocusMovesOn) {
    ControlButton* gone = button("gone", 100, 500);
    button("stay", 400, 500);
    // This second handler joins the logging one that button() added for the same event. Both must
    // run from one Enter, although this one takes the sender out of the tree during the dispatch.
    // After the key, gone may be a dangling pointer, so the checks go by name.
    gone->addTargetWithActionForControlEvents(
        nullptr, [](Ref* sender, ControlEvent) { static_cast<Node*>(sender)->removeFromParent(); },
        ControlEvent::TouchUpInside);
    focus().setRingShown(true);
    EXPECT_TRUE(key(host::Key::Enter));
    EXPECT_EQ(taps_, (std::vector<std::string>{"gone"}));
    EXPECT_EQ(focusedName(), "stay");  // the nearest target took over
}

TEST_F(FocusTest, ATargetThatTurnsByItselfSeesTheDirectionsFirst) {
    ControlButton* wheel = button("wheel", 100, 500);
    button("next", 400, 500);
    std::vector<FocusDirection> seen;
    // Returning true consumes the key and keeps the focus here, even though next lies to the
    // right. Returning false hands the direction on to the normal search. The handler refers to
    // the local seen, so it must not be called once this body has ended.
    wheel->setFocusDirectionHandler([&](FocusDirection d) {
        seen.push_back(d);
        return d == FocusDirection::Right;  // it turns on right, lets the focus go on left
    });
    focus().setRingShown(true);
    EXPECT_TRUE(key(host::Key::Right));
    EXPECT_EQ(focusedName(), "wheel");
    // The handler declines Down and the search finds nothing below, so the key ends up not taken.
    // The handler still saw it, as the log shows.
    EXPECT_TRUE(key(host::Key::Down) == false);
    EXPECT_EQ(seen, (std::vector<FocusDirection>{FocusDirection::Right, FocusDirection::Down}));
}

TEST_F(FocusTest, OkStartsTypingInABoxAndEndsItThereAndMovingAwayEndsItToo) {
    EditBox* account = EditBox::create(Size(300, 60), nullptr);
    account->setPosition(320, 700);
    scene_->addChild(account);
    EditBox* password = EditBox::create(Size(300, 60), nullptr);
    password->setPosition(320, 600);
    scene_->addChild(password);
    focus().setRingShown(true);
    EXPECT_EQ(focus().getFocused(), account);
    EXPECT_TRUE(key(host::Key::Enter));
    EXPECT_TRUE(account->isEditing());
    EXPECT_TRUE(key(host::Key::Enter));  // the return key
    EXPECT_FALSE(account->isEditing());
    // Typing is started a third time round so that the Down key below meets a box that is still
    // being edited.
    key(host::Key::Enter);
    ASSERT_TRUE(account->isEditing());
    EXPECT_TRUE(key(host::Key::Down));
    EXPECT_EQ(focus().getFocused(), password);
    // EditBox::getFocused() is about typing, not about the focus manager. The password box now has
    // the focus, but typing in it waits for its own Enter.
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(FocusTest, DisabledHiddenAndOffScreenButtonsAreNoTargets) {
    button("on", 100, 500);
    button("off", 400, 500)->setEnabled(false);
    button("hidden", 100, 800)->setVisible(false);
    button("away", 900, 500);
    // Stops the case on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(focus().getTargets().size(), 1u);
    EXPECT_EQ(focus().getTargets().front()->getName(), "on");
}

TEST_F(FocusTest, AScopeTakesTheFocusWhileOpenAndGivesItBack) {
    button("left", 100, 500);
    button("right", 400, 500);
    focus().setRingShown(true);
    // Moves off left, the default in reading order. Otherwise a focus that was reset on closing
    // the box would look the same as one that was given back.
    key(host::Key::Right);
    ASSERT_EQ(focusedName(), "right");

    Layer* box = Layer::create();
    box->setFocusScope(true);
    scene_->addChild(box, 10);
    button("yes", 200, 300, box);
    button("no", 400, 300, box)->setFocusPreferred(true);
    frames(1);
    EXPECT_EQ(focusedName(), "no");
    EXPECT_TRUE(key(host::Key::Left));
    EXPECT_EQ(focusedName(), "yes");
    // Left and right sit 200 points higher and would be found by an ordinary search; the open
    // scope keeps them out.
    EXPECT_FALSE(key(host::Key::Up));  // the screen under the box is out of reach

    box->removeFromParent();
    frames(1);
    EXPECT_EQ(focusedName(), "right");
}

TEST_F(FocusTest, ATargetLabelIsItsOwnOrTheTextItShows) {
    ControlButton* titled = button("Play", 100, 500);
    EXPECT_EQ(titled->getFocusLabel(), "Play");
    titled->setFocusLabel("Play the film");
    EXPECT_EQ(titled->getFocusLabel(), "Play the film");
    Node* tile = Node::create();
    tile->setFocusable(true);
    // Added before the caption, so it would supply the text if invisible labels were not skipped.
    Label* hidden = Label::create("hidden", "Arial", 20);
    hidden->setVisible(false);
    tile->addChild(hidden);
    tile->addChild(Label::create("Caption", "Arial", 20));
    EXPECT_EQ(tile->getFocusLabel(), "Caption");
    EXPECT_TRUE(tile->isFocusable());
    EXPECT_FALSE(Node::create()->isFocusable());
}

TEST_F(FocusTest, MovingPastTheLastShownRowScrollsOneRowAndLandsOnTheNext) {
    // A list of ten rows of 100 points in a view three rows high; rows exist all along.
    ScrollView* list = ScrollView::create(Size(200, 300));
    list->setDirection(ScrollView::Direction::Vertical);
    list->setPosition(100, 400);
    list->setContainerSize(Size(200, 1000));
    scene_->addChild(list);
    addRows(list);
    // The smallest offset is 300 - 1000 = -700, which shows container y 700 to 1000, that is rows
    // 0 to 2.
    list->setContentOffset(list->minContainerOffset());  // the first row on top
    frames(1);
    EXPECT_EQ(focusedName(), "row0");
    focus().setRingShown(true);
    for (int i = 0; i < 3; ++i) key(host::Key::Down);
    EXPECT_EQ(focusedName(), "row3");
    // Row 3 is wholly in view at the bottom: scrolled by exactly one row.
    Node* row3 = focus().getFocused();
    // Row 3 starts at container y 600. With the offset raised from -700 to -600 it lands at 400 -
    // 600 + 600 = 400, the view's lower edge.
    EXPECT_FLOAT_EQ(row3->getWorldBoundingBox().getMinY(), 400);
    EXPECT_FLOAT_EQ(list->getContentOffset().y, list->minContainerOffset().y + 100);

    // A bar over the view's lowest row: the focus keeps its targets above the bar.
    list->setFocusFloor(500);
    key(host::Key::Down);
    EXPECT_EQ(focusedName(), "row4");
    // The floor is in world coordinates: row 4 rests on 500 rather than on the view's edge at 400.
    EXPECT_FLOAT_EQ(focus().getFocused()->getWorldBoundingBox().getMinY(), 500);
}

TEST_F(FocusTest, AListThatMakesRowsOnlyWhenScrolledStillGetsThere) {
    // Rows appear as the content scrolls, like a table's cells: only those in view exist.
    struct Lazy : ScrollViewDelegate, Ref {
        ScrollView* view = nullptr;
        std::vector<Node*> rows;
        void scrollViewDidScroll(ScrollView*) override {
            const float top = -view->getContentOffset().y;  // container y at the view's bottom
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const float y = rows[i]->getPositionY();
                // Strict comparisons hide rows that merely touch the view's edge. At offset -700
                // the bottom is 700: the row at 700 shows, as 800 > 700, while the row at 600 does
                // not, as 700 > 700 fails.
                rows[i]->setVisible(y + 100 > top && y < top + 300);
            }
        }
    };
    RefPtr<Lazy> lazy(new Lazy());
    // Drops the reference that came with new, leaving the RefPtr as the owner.
    lazy->release();
    ScrollView* list = ScrollView::create(Size(200, 300));
    list->setDirection(ScrollView::Direction::Vertical);
    list->setContainerSize(Size(200, 1000));
    lazy->view = list;
    lazy->rows = addRows(list);
    scene_->addChild(list);
    list->setDelegate(lazy.get());
    // Comes after the delegate, its view and its rows are set, because the scroll callback uses
    // them to hide rows 3 to 9.
    list->setContentOffset(list->minContainerOffset());
    frames(1);
    focus().setRingShown(true);
    // From row 2 on, the next row is still hidden when Down is pressed, so the list has to scroll
    // before there is a target to land on.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(key(host::Key::Down));
    EXPECT_EQ(focusedName(), "row5");
    EXPECT_TRUE(focus().getFocused()->isVisibleInTree());
}

}  // namespace
