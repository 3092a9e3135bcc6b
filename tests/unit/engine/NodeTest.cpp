/*
 * Exercises the node tree, both loose and under a running scene: child order and lookup, lifetime,
 * transforms, life events, timers and opacity. Probe nodes write their events into the fixture's
 * log, and weak references show when a node is destroyed without keeping it alive. Nodes from
 * create() are held by the autorelease pool, which a frame drains. A node that must outlive a
 * frame therefore needs a parent, a retain or the running director.
 */
#include <vector>

#include "unit/engine/EngineFixture.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace stage;
using stagetest::EngineTest;

namespace {

// Records its life events into a shared log.
class Probe : public Node {
public:
    // The log has to be set before the node can enter a scene, because the event overrides write
    // through it.
    static Probe* create(std::vector<std::string>* log, const std::string& name) {
        auto* p = new Probe();
        p->log_ = log;
        p->setName(name);
        p->autorelease();
        return p;
    }
    // Logging before the base call puts a parent's line ahead of its children's, as in "a.enter",
    // "b.enter".
    void onEnter() override { log_->push_back(getName() + ".enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override { log_->push_back(getName() + ".exit"); Node::onExit(); }
    std::vector<std::string>* log_ = nullptr;
};

}  // namespace

// The log outlives the scenes, which still report while the fixture tears down.
class NodeTest : public EngineTest {
protected:
    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenOrderedByZThenArrivalAndLookups) {
    Node* root = Node::create();
    // Nothing else holds the root, so the pool drain below would destroy it and its children
    // without this.
    root->retain();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1, 10);
    root->addChild(b, -1, 11);
    root->addChild(c, 1, "c");
    // b comes first with z -1; a and c share z 1 and keep the order in which they were added.
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setLocalZOrder(1);  // reordering to the same z moves it after its equals
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(root->getChildByTag(11), b);
    EXPECT_EQ(root->getChildByName("c"), c);
    EXPECT_EQ(root->getChildByTag(99), nullptr);
    AutoreleasePool::getInstance().drain();  // parents keep their children alive
    EXPECT_EQ(a->getParent(), root);
    root->release();
}

TEST_F(NodeTest, PoolDrainReleasesUnparentedNodesOncePerFrame) {
    WeakRef<Node> loose(Node::create());
    Node* parent = Node::create();
    parent->retain();
    WeakRef<Node> kept(Node::create());
    parent->addChild(kept.get());
    // The frame drains the pool. That was the only hold on loose, while kept still has its parent.
    frames(1);
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
    // After the drain the parent's reference is the last one, so removing the child destroys it at
    // once, with no further frame.
    parent->removeChild(kept.get());
    EXPECT_FALSE(kept);
    parent->release();
}

TEST_F(NodeTest, TransformsHonourAnchorScaleRotationAndIgnoredAnchor) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Point(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setScale(2);
    parent->addChild(child);
    // The anchor is the child's centre and lands at (100 + 10, 50 + 10) = (110, 60). Scaled by 2
    // the child measures 40 x 20, so its corner is at (110 - 20, 60 - 10) = (90, 50).
    Rect box = child->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 90);
    EXPECT_FLOAT_EQ(box.origin.y, 50);
    EXPECT_FLOAT_EQ(box.size.width, 40);
    EXPECT_FLOAT_EQ(box.size.height, 20);
    // (110, 60) is where the anchor lies in the world, so it maps back to the centre of the
    // unscaled 20 x 10 child, (10, 5).
    Point local = child->convertToNodeSpace(Point(110, 60));
    EXPECT_NEAR(local.x, 10, 1e-4);
    EXPECT_NEAR(local.y, 5, 1e-4);

    child->setScale(1);
    child->setRotation(90);  // clockwise: the local x axis points down
    // The point (20, 5) lies 10 to the right of the anchor. Turned a quarter clockwise it lies 10
    // below it, at (110, 60 - 10).
    Point p = child->convertToWorldSpace(Point(20, 5));
    EXPECT_NEAR(p.x, 110, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);

    Layer* layer = Layer::create();
    layer->setContentSize(Size(100, 100));
    layer->setPosition(5, 5);
    // The box starts at the layer's position itself: its anchor does not shift it.
    EXPECT_EQ(layer->getBoundingBox(), Rect(5, 5, 100, 100));
}

TEST_F(NodeTest, EnterExitReachTheSubtreeAndTimersPauseWhenNotRunning) {
    Scene* scene = Scene::create();
    scene->retain();  // kept across frames before it runs
    Probe* a = Probe::create(&log, "a");
    Probe* b = Probe::create(&log, "b");
    a->addChild(b);
    scene->addChild(a);
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, 0.f, "tick");
    frames(3);
    EXPECT_EQ(ticks, 0);  // not running yet
    Director::getInstance()->runWithScene(scene);
    // The director holds the scene from here on, so the test's own reference can go.
    scene->release();
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "b.enter", "a.entered", "b.entered"}));
    EXPECT_EQ(ticks, 2);  // the first frame enters the scene after the timers ran
    log.clear();
    WeakRef<Probe> weakA(a);
    // The scene held the last reference to a, so removal sends the exit events and then destroys a
    // together with b. From here on only weakA may be used to ask about it.
    a->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"a.exit", "b.exit"}));
    EXPECT_FALSE(weakA);
    frames(2);
    // The timer went away with its node: two more frames add no ticks.
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, ChildAddedToRunningParentEntersAtOnce) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames(1);
    scene->addChild(Probe::create(&log, "late"));
    // Both events arrive inside addChild; no frame runs between the call and this check.
    EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.entered"}));
}

TEST_F(NodeTest, DisplayedOpacityCascadesOnlyThroughCascadingParents) {
    Node* outer = Node::create();
    Node* inner = Node::create();
    Node* leaf = Node::create();
    outer->addChild(inner);
    inner->addChild(leaf);
    outer->setOpacity(128);
    outer->setCascadeOpacityEnabled(true);
    inner->setOpacity(128);
    leaf->setOpacity(255);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);  // inner does not cascade
    inner->setCascadeOpacityEnabled(true);
    // Integer arithmetic from left to right: 255 * 128 / 255 = 128, then 128 * 128 / 255 = 64,
    // rounded down. Grouping it differently could change the rounding.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255 * 128 / 255 * 128 / 255);
    outer->setVisible(false);
    // Only outer was hidden; the leaf counts as invisible because one of its ancestors is.
    EXPECT_FALSE(leaf->isVisibleInTree());
}

TEST_F(NodeTest, UnscheduleInsideOwnCallbackAndRemovingSelfFromTimer) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    frames(1);
    Node* n = Node::create();
    scene->addChild(n);
    WeakRef<Node> weak(n);
    int calls = 0;
    // The callback reaches the node through the weak reference, so the timer does not keep its own
    // node alive.
    n->schedule([&](float) {
        ++calls;
        weak->removeFromParent();  // destroys the node inside its own timer
    }, 0.f, "self");
    // With interval 0 the timer would fire in each of the three frames. A single call shows that
    // it ended with the node and that the scheduler got through the removal in mid-callback.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(weak);
}
