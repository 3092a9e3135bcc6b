/*
 * Checks what actions do to a node as time advances in fixed frames. One table compares the node's
 * whole state with an expected end look on the exact finishing frame; another samples positions
 * along the ease curves. The remaining tests cover rotation by the short way, relative actions
 * that are run again, and clones. Each runs actions on nodes from addNode and steps them with
 * frames().
 */
#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "unit/engine_actions/ActionTestSupport.h"

using namespace stage;
using actiontest::ActionTest;
using actiontest::framesFor;

namespace {

// Awkward start values, so that a + (b - a) * 1 != b in float for some of them.
void setStart(Node* n) {
    n->setPosition(0.1f, 0.3f);
    n->setScale(0.9f);
    // Ten degrees short of a full turn, so the short way to 30 has to cross 360.
    n->setRotation(350.f);
    // Neither 0 nor 255, so a fade in either direction has something to change.
    n->setOpacity(200);
    n->setVisible(true);
}

// The state expected of a node. The defaults repeat the values in setStart and must change along
// with them: a case edits only what its action touches, and the rest is compared as unchanged.
struct Look {
    Point position{0.1f, 0.3f};
    float scaleX = 0.9f, scaleY = 0.9f;
    float rotation = 350.f;
    int opacity = 200;
    bool visible = true;
};

// make is a function so that the action is created just before it is run. Actions built along with
// the table would be gone after the first pool drain, before later cases could use them.
struct EndCase {
    std::string name;
    float duration;
    std::function<FiniteTimeAction*()> make;
    std::function<void(Look&)> expect;  // edits the start look into the end look
};

}  // namespace

using ActionEndValues = ActionTest;

// Every action lands exactly on its end value, on the frame its duration says, and then
// leaves the manager.
TEST_F(ActionEndValues, ExactAtCompletionOnTheRightFrame) {
    // The duration is stated apart from the action, which also checks how composites add up: the
    // sequence lasts 0.4 + 0.5 = 0.9 s, the spawn as long as its 1.1 s part, the repeat 3 * 0.2 =
    // 0.6 s. End values of relative actions are written as float sums, such as 0.1f + 1 + 1 + 1
    // for three moves, because a rounded literal could differ in the last bit and the comparison
    // is exact.
    const EndCase cases[] = {
        {"MoveTo", 0.7f, [] { return MoveTo::create(0.7f, Point(123.4f, -56.7f)); },
         [](Look& l) { l.position = Point(123.4f, -56.7f); }},
        {"MoveBy", 0.5f, [] { return MoveBy::create(0.5f, Point(10.1f, -3.3f)); },
         [](Look& l) { l.position = Point(0.1f + 10.1f, 0.3f - 3.3f); }},
        {"ScaleTo", 0.3f, [] { return ScaleTo::create(0.3f, 1.7f, 0.2f); },
         [](Look& l) { l.scaleX = 1.7f, l.scaleY = 0.2f; }},
        {"ScaleBy", 0.4f, [] { return ScaleBy::create(0.4f, 2.5f); },
         [](Look& l) { l.scaleX = l.scaleY = 0.9f * 2.5f; }},
        {"RotateTo the short way over 0", 0.6f, [] { return RotateTo::create(0.6f, 30.f); },
         [](Look& l) { l.rotation = 30.f; }},
        {"RotateTo negative", 0.6f, [] { return RotateTo::create(0.6f, -90.f); },
         [](Look& l) { l.rotation = -90.f; }},
        {"RotateBy", 0.5f, [] { return RotateBy::create(0.5f, -15.5f); },
         [](Look& l) { l.rotation = 350.f - 15.5f; }},
        {"FadeIn", 0.2f, [] { return FadeIn::create(0.2f); }, [](Look& l) { l.opacity = 255; }},
        {"FadeOut", 0.2f, [] { return FadeOut::create(0.2f); }, [](Look& l) { l.opacity = 0; }},
        {"FadeTo", 0.25f, [] { return FadeTo::create(0.25f, 77); }, [](Look& l) { l.opacity = 77; }},
        {"DelayTime", 1.0f, [] { return DelayTime::create(1.0f); }, [](Look&) {}},
        {"MoveTo of no length", 0.f, [] { return MoveTo::create(0.f, Point(5, 6)); },
         [](Look& l) { l.position = Point(5, 6); }},
        {"Hide", 0.f, [] { return Hide::create(); }, [](Look& l) { l.visible = false; }},
        {"Sequence of moves", 0.9f,
         [] { return Sequence::create({MoveBy::create(0.4f, Point(1.1f, 0)), MoveTo::create(0.5f, Point(7.7f, 8.8f))}); },
         [](Look& l) { l.position = Point(7.7f, 8.8f); }},
        {"Spawn lasts its longest part", 1.1f,
         [] { return Spawn::create({MoveTo::create(0.3f, Point(4, 4)), ScaleTo::create(1.1f, 3.f), FadeOut::create(0.5f)}); },
         [](Look& l) { l.position = Point(4, 4), l.scaleX = l.scaleY = 3.f, l.opacity = 0; }},
        {"Repeat of a relative move", 0.6f, [] { return Repeat::create(MoveBy::create(0.2f, Point(1, 2)), 3); },
         [](Look& l) { l.position = Point(0.1f + 1 + 1 + 1, 0.3f + 2 + 2 + 2); }},
        {"EaseIn", 0.5f, [] { return EaseIn::create(MoveTo::create(0.5f, Point(-3.3f, 9.9f)), 3.f); },
         [](Look& l) { l.position = Point(-3.3f, 9.9f); }},
        {"EaseOut", 0.5f, [] { return EaseOut::create(ScaleTo::create(0.5f, 0.35f), 2.f); },
         [](Look& l) { l.scaleX = l.scaleY = 0.35f; }},
        {"EaseInOut", 0.5f, [] { return EaseInOut::create(RotateBy::create(0.5f, 720.f), 2.f); },
         [](Look& l) { l.rotation = 350.f + 720.f; }},
        {"EaseSineOut", 0.5f, [] { return EaseSineOut::create(FadeTo::create(0.5f, 13)); },
         [](Look& l) { l.opacity = 13; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        setStart(node);
        Look want;
        c.expect(want);
        node->runAction(c.make());
        // Stopping one frame short and then adding one pins the end to a single frame. For 0.5 s
        // that is 30 frames: the action must still be running after 29 and be gone after 30.
        const int needed = framesFor(c.duration);
        frames(needed - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended early";
        frames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not ended after " << needed << " frames";
        EXPECT_EQ(node->getPosition(), want.position);
        EXPECT_EQ(node->getScaleX(), want.scaleX);
        EXPECT_EQ(node->getScaleY(), want.scaleY);
        EXPECT_EQ(node->getRotation(), want.rotation);
        EXPECT_EQ(node->getOpacity(), want.opacity);
        EXPECT_EQ(node->isVisible(), want.visible);
        node->removeFromParent();
    }
}

TEST_F(ActionEndValues, ProgressFollowsTheEaseCurve) {
    struct Case {
        std::string name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        // Eased share of the distance after 15 and after 30 of the 60 frames.
        float atQuarter, atHalf;
    };
    // With rate 2, EaseIn squares the time (0.25 becomes 0.0625) and EaseOut takes its root (0.25
    // becomes 0.5). EaseInOut at a quarter gives 0.5 * (2 * 0.25)^2 = 0.125. The sine arguments
    // are a quarter and a half of pi/2.
    const Case cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 0.25f, 0.5f},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.0625f, 0.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.5f, std::sqrt(0.5f)},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.125f, 0.5f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sin(0.3926991f),
         std::sin(0.7853982f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        // Over 600 units the linear case stands at 150 after 15 frames and EaseIn at 600 * 0.0625
        // = 37.5. The tolerance is for the samples on the way; the end must match exactly.
        node->runAction(c.wrap(MoveTo::create(1.f, Point(600.f, 0.f))));
        frames(15);
        EXPECT_NEAR(node->getPositionX(), 600.f * c.atQuarter, 0.05f);
        frames(15);
        EXPECT_NEAR(node->getPositionX(), 600.f * c.atHalf, 0.05f);
        frames(30);
        EXPECT_EQ(node->getPositionX(), 600.f);
        node->removeFromParent();
    }
}

TEST_F(ActionEndValues, RotateToTakesTheShortWay) {
    Node* node = addNode();
    node->setRotation(350.f);
    node->runAction(RotateTo::create(1.f, 30.f));
    frames(30);
    // Half of the 40-degree turn through 360, not half of the 320-degree turn back.
    EXPECT_NEAR(std::fmod(node->getRotation() + 360.f, 360.f), 10.f, 0.01f);
}

TEST_F(ActionEndValues, RelativeActionsStartFromWhereTheNodeStands) {
    Node* node = addNode();
    node->setPosition(5, 5);
    node->setRotation(10);
    // Held here because the same object is run a second time, long after the manager has let go of
    // it.
    RefPtr<Action> move = MoveBy::create(0.5f, Point(10, -1));
    node->runAction(move.get());
    // Runs alongside the move. Four turns of 0.1 s take 24 of the 30 frames and end at 10 + 4 * 45
    // = 190.
    node->runAction(Repeat::create(RotateBy::create(0.1f, 45.f), 4));
    frames(30);
    EXPECT_EQ(node->getPosition(), Point(15, 4));
    EXPECT_EQ(node->getRotation(), 190.f);

    // Run again from a new place: the same offset, from there.
    node->setPosition(100, 100);
    // The start is taken afresh on each run, so (100, 100) plus (10, -1) gives (110, 99). A start
    // remembered from the first run would pull the node back to (15, 4).
    node->runAction(move.get());
    frames(30);
    EXPECT_EQ(node->getPosition(), Point(110, 99));

    // Relative moves one after another add up.
    node->runAction(MoveBy::create(0.5f, Point(1, 0)));
    frames(30);
    node->runAction(MoveBy::create(0.5f, Point(1, 0)));
    frames(30);
    // Each move begins where the one before ended: 110 + 1 + 1 = 112.
    EXPECT_EQ(node->getPosition(), Point(112, 99));
}

TEST_F(ActionEndValues, ClonesRunOnTheirOwnWithTheSameResult) {
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    // Lasts 0.2 + 0.1 = 0.3 s, or 18 frames; the callback adds no time.
    Sequence* original = Sequence::create({MoveBy::create(0.2f, Point(3, 4)), ScaleTo::create(0.1f, 2.f),
                                           CallFunc::create([&calls] { ++calls; })});
    original->setTag(7);
    RefPtr<Action> copy = original->clone();  // kept past the frame's pool drain
    EXPECT_NE(copy.get(), original);
    EXPECT_EQ(copy->getTag(), 7);
    a->runAction(original);
    frames(9);  // a's sequence half-way
    b->runAction(copy.get());
    // a finishes halfway through this stretch and b on its last frame. Progress shared between
    // original and clone would leave b short or end it early.
    frames(18);
    EXPECT_EQ(a->getPosition(), Point(3, 4));
    EXPECT_EQ(b->getPosition(), Point(3, 4));
    EXPECT_EQ(b->getScale(), 2.f);
    // One call from each sequence: the clone carries the callback with it, and both capture the
    // same counter by reference.
    EXPECT_EQ(calls, 2);
}
