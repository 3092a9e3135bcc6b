#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/WeakRef.h"
#include "engine/director/Director.h"
#include "unit/engine_actions/ActionTestSupport.h"

using namespace stage;
using actiontest::ActionTest;
using actiontest::CountedNode;

using ActionLifetime = ActionTest;

// The node's last owner lets go inside the node's own sequence: the rest of the sequence
// never runs, and node and sequence are freed once the step has returned.
TEST_F(ActionLifetime, SequenceWhoseCallbackRemovesItsOwnNode) {
    struct Case {
        std::string name;
        std::function<FiniteTimeAction*()> remove;
        // Without clean-up the node keeps its actions: the instant rest of the sequence
        // still runs within the step, on the node the step keeps alive.
        int after;
    };
    const Case cases[] = {
        {"removeFromParent with clean-up",
         [] { return CallFuncN::create([](Node* n) { n->removeFromParent(true); }); }, 0},
        {"removeFromParent without clean-up",
         [] { return CallFuncN::create([](Node* n) { n->removeFromParent(false); }); }, 1},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int after = 0;
        WeakRef<Node> node = addNode();
        WeakRef<Action> sequence = Sequence::create({DelayTime::create(0.1f), c.remove(), MoveBy::create(0.f, Point(9, 9)),
                                                     CallFunc::create([&after] { ++after; })});
        node->runAction(sequence.get());
        frames(1);  // the autorelease pool lets go of the new objects
        ASSERT_TRUE(node);
        ASSERT_TRUE(sequence);
        frames(5);
        EXPECT_FALSE(node) << "the node outlived its removal";
        EXPECT_FALSE(sequence) << "the sequence outlived its node";
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(CountedNode::live, 0);
        frames(10);  // nothing left to touch
    }
}

TEST_F(ActionLifetime, ActionOnANodeThatIsDestroyed) {
    RefPtr<Action> kept = RepeatForever::create(RotateBy::create(1.f, 360.f));
    WeakRef<Action> loose;
    {
        RefPtr<Node> node = CountedNode::create();
        scene_->addChild(node.get());
        node->runAction(kept.get());
        Action* drift = MoveBy::create(10.f, Point(1, 1));
        loose = drift;
        node->runAction(drift);
        frames(3);
        node->removeFromParent(false);  // no clean-up: the actions stay with the node
        EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    }
    EXPECT_EQ(CountedNode::live, 0);
    // The manager let go of both; the action we keep no longer has a node.
    EXPECT_FALSE(loose);
    EXPECT_EQ(kept->getTarget(), nullptr);
    kept->step(1.f / 60);  // a node-less step does nothing
    frames(5);
    // Run again on a new node, it starts afresh.
    Node* other = addNode();
    other->runAction(kept.get());
    frames(15);
    EXPECT_NEAR(other->getRotation(), 90.f, 0.01f);
}

// A node that was never added anywhere dies with the frame's autorelease pool; its action
// goes with it.
TEST_F(ActionLifetime, UnownedNodeDiesWithThePool) {
    WeakRef<Node> node = CountedNode::create();
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.f), CallFunc::create([&] { ++calls; })}));
    frames(3);
    EXPECT_FALSE(node);
    EXPECT_EQ(calls, 0) << "a node that is not running keeps its actions paused";
}

TEST_F(ActionLifetime, CallbackReleasesAnotherNodeLaterInTheWalk) {
    RefPtr<Node> victim = CountedNode::create();  // not in the tree: only we hold it
    Node* killer = addNode();
    int victimCalls = 0;
    killer->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { victim.reset(); })}));
    victim->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++victimCalls; })})));
    victim->resume();  // off-tree nodes start paused
    frames(2);
    EXPECT_EQ(victimCalls, 2);
    frames(1);  // the killer's sequence ends on frame 3, before the victim's turn
    EXPECT_EQ(victimCalls, 2);
    EXPECT_FALSE(victim);
    frames(5);
    EXPECT_EQ(victimCalls, 2);
    EXPECT_EQ(CountedNode::live, 1);  // the killer
}

using ActionStopping = ActionTest;

TEST_F(ActionStopping, FromInsideACallback) {
    struct Case {
        std::string name;
        // Called from the callback of the first action of node A; B also has actions.
        std::function<void(Node* a, Node* b, Action* self)> stop;
        int rest;            // calls of the callback after it in the same sequence
        int aCalls, bCalls;  // calls of the later callbacks on A and on B within two frames
    };
    const Case cases[] = {
        {"stop itself", [](Node* a, Node*, Action* self) { a->stopAction(self); }, 0, 2, 2},
        {"stop all of its node", [](Node* a, Node*, Action*) { a->stopAllActions(); }, 0, 0, 2},
        {"stop another node", [](Node*, Node* b, Action*) { b->stopAllActions(); }, 1, 2, 0},
        {"stop by tag", [](Node* a, Node*, Action*) { a->stopActionByTag(5); }, 0, 2, 2},
        {"stop everything", [](Node*, Node*, Action*) { ActionTest::manager().removeAllActions(); }, 0, 0, 0},
        {"clean up the whole scene",
         [](Node*, Node*, Action*) { Director::getInstance()->getRunningScene()->cleanup(); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* a = addNode();
        Node* b = addNode();
        int afterInSequence = 0, aCalls = 0, bCalls = 0;
        RefPtr<Action> first;
        first = Sequence::create({CallFunc::create([&] { c.stop(a, b, first.get()); }),
                                  CallFunc::create([&] { ++afterInSequence; })});
        first->setTag(5);
        a->runAction(first.get());
        a->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++aCalls; })})));
        b->runAction(RepeatForever::create(Sequence::create({CallFunc::create([&] { ++bCalls; })})));
        frames(2);
        EXPECT_EQ(afterInSequence, c.rest);
        EXPECT_EQ(first->getTarget(), nullptr);
        EXPECT_EQ(aCalls, c.aCalls);
        EXPECT_EQ(bCalls, c.bCalls);
        a->stopAllActions();
        b->stopAllActions();
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(ActionStopping, SequenceRestartedFromItsOwnCallback) {
    Node* node = addNode();
    int restarts = 0, tail = 0;
    RefPtr<Action> loop;
    loop = Sequence::create({DelayTime::create(2.f / 60), CallFunc::create([&] {
                                 ++restarts;
                                 node->stopAction(loop.get());
                                 node->runAction(loop.get());
                             }),
                             CallFunc::create([&] { ++tail; })});
    node->runAction(loop.get());
    frames(6);  // fires on frames 2, 4 and 6; each new run steps from the next frame
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(tail, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionStopping, CallbackStartsActionsThatStepFromTheNextFrame) {
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(Sequence::create({CallFunc::create([&] {
        a->stopAllActions();
        a->runAction(MoveBy::create(2.f / 60, Point(10, 0)));
        b->runAction(MoveBy::create(2.f / 60, Point(0, 10)));
    })}));
    frames(1);
    EXPECT_EQ(a->getPosition(), Point(0, 0));
    EXPECT_EQ(b->getPosition(), Point(0, 0));
    EXPECT_EQ(a->getNumberOfRunningActions(), 1u);
    frames(2);
    EXPECT_EQ(a->getPosition(), Point(10, 0));
    EXPECT_EQ(b->getPosition(), Point(0, 10));
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

using ActionPausing = ActionTest;

TEST_F(ActionPausing, TargetOutsideTheRunningSceneStandsStill) {
    RefPtr<Node> node = CountedNode::create();
    node->runAction(MoveBy::create(1.f, Point(60, 0)));
    frames(30);
    EXPECT_EQ(node->getPositionX(), 0.f) << "a node that is not running must not move";
    scene_->addChild(node.get());
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 0.01f);
    node->removeFromParent(false);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 30.f, 0.01f);
    scene_->addChild(node.get());
    frames(30);
    EXPECT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionPausing, PausedNodeAndPausedDirector) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Point(60, 0)));
    node->pause();
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0.f);
    node->runAction(MoveBy::create(1.f, Point(0, 60)));  // added later: paused too
    frames(10);
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    node->resume();
    frames(10);
    EXPECT_NEAR(node->getPositionY(), 10.f, 0.01f);
    Director::getInstance()->pause();
    frames(10);
    EXPECT_NEAR(node->getPositionY(), 10.f, 0.01f);
    Director::getInstance()->resume();
}

using ActionBookkeeping = ActionTest;

TEST_F(ActionBookkeeping, OrderOfTargetsAndOfActions) {
    std::vector<std::string> order;
    auto mark = [&](const char* name) {
        return RepeatForever::create(Sequence::create({CallFunc::create([&order, name] { order.push_back(name); })}));
    };
    Node* a = addNode();
    Node* b = addNode();
    b->runAction(mark("b1"));
    a->runAction(mark("a1"));
    b->runAction(mark("b2"));
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "b2", "a1"}));
}

TEST_F(ActionBookkeeping, TagsCountsAndDuplicates) {
    Node* node = addNode();
    Action* move = MoveBy::create(1.f, Point(1, 1));
    move->setTag(3);
    Action* spin = RepeatForever::create(RotateBy::create(1.f, 360.f));
    spin->setTag(4);
    node->runAction(move);
    node->runAction(spin);
    node->runAction(move);  // already running: not added twice
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(3), move);
    EXPECT_EQ(node->getActionByTag(4), spin);
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    node->stopActionByTag(3);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionByTag(99);
    node->stopAction(nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(spin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(nullptr), 0u);
    manager().addAction(MoveBy::create(1.f, Point()), nullptr, false);  // ignored
}
