// The director's damage mark: every kind of change to something drawn sets it, through
// the engine's own setters, and a frame in which nothing changed leaves it clear.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/TransitionScene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "golden/render/TestPictures.h"
#include "unit/engine/EngineFixture.h"

using namespace stage;

namespace {

// Holds one node of each drawn kind in a running scene. The node pointers are plain and rely on
// the scene to keep the nodes alive, so they must not be used once that scene has been replaced.
class FrameDamageTest : public stagetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        sprite = Sprite::createWithTexture(rendertest::solidTexture(8, 8, Color4B(200, 10, 10, 255)));
        other = rendertest::solidTexture(4, 4, Color4B(10, 200, 10, 255));
        // Not attached to any node yet, so it needs a reference of its own to survive the pool
        // being drained in settle(). TearDown() gives it back.
        other->retain();
        label = Label::create("channel", "Arial", 20);
        nine = Scale9Sprite::create();
        // Insets of 4 cut the 12 x 12 picture into three bands of 4 pixels each way.
        nine->initWithTexture(rendertest::solidTexture(12, 12, Color4B(9, 9, 9, 255)), Rect(), Rect(4, 4, 4, 4));
        scroll = ScrollView::create(Size(100, 100));
        scroll->getContainer()->setContentSize(Size(100, 400));
        for (Node* n : std::vector<Node*>{sprite, label, nine, scroll}) scene->addChild(n);
        settle();
    }
    void TearDown() override {
        other->release();
        EngineTest::TearDown();
    }
    // Runs frames until nothing is pending, then clears the mark.
    static void settle() {
        // The frames and the drain come first because both may change the tree and set the mark
        // again; taking it last leaves it clear.
        frames(2);
        AutoreleasePool::getInstance().drain();
        Director::getInstance()->takeFrameDamage();
    }
    // Reading the mark also clears it, so a second call tells just what has happened since the
    // first.
    static bool damaged() { return Director::getInstance()->takeFrameDamage(); }

    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Texture2D* other = nullptr;
    Label* label = nullptr;
    Scale9Sprite* nine = nullptr;
    ScrollView* scroll = nullptr;
};

// The cases run in order on the same nodes and build on one another: the child is added before it
// is reordered and removed, and the sprite is hidden before it is shown. A setter given the value
// already in place marks nothing, so a new or moved case must still bring a real change.
TEST_F(FrameDamageTest, EveryKindOfDrawnChangeMarksTheFrame) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    Node* extra = Node::create();
    // The first settle() drains the pool before extra has a parent, and a later case removes it
    // from its parent again. Without this reference it would be freed both times; the release at
    // the end balances it.
    extra->retain();
    const std::vector<Case> cases = {
        {"child added", [&] { scene->addChild(extra); }},
        {"child reordered", [&] { scene->reorderChild(extra, 4); }},
        {"child removed", [&] { extra->removeFromParent(); }},
        {"moved", [&] { sprite->setPosition(Point(30, 40)); }},
        {"anchor", [&] { sprite->setAnchorPoint(Point(0, 0)); }},
        {"scaled", [&] { sprite->setScale(2.f); }},
        {"turned", [&] { sprite->setRotation(15.f); }},
        {"resized", [&] { nine->setPreferredSize(Size(60, 30)); }},
        {"z-order", [&] { sprite->setLocalZOrder(3); }},
        {"hidden", [&] { sprite->setVisible(false); }},
        {"shown", [&] { sprite->setVisible(true); }},
        {"faded", [&] { sprite->setOpacity(100); }},
        {"recoloured", [&] { sprite->setColor(Color3B(1, 2, 3)); }},
        {"cascade", [&] { scene->setCascadeOpacityEnabled(true); }},
        {"re-textured", [&] { sprite->setTexture(other); }},
        // A downloaded picture of the placeholder's size put in by initialising again.
        {"re-initialised", [&] {
             // Passes the texture rect the sprite already has, so the mark has to come from the
             // new picture and not from a changed rect.
             sprite->initWithTexture(rendertest::solidTexture(4, 4, Color4B(200, 10, 10, 255)), sprite->getTextureRect());
         }},
        {"nine re-initialised", [&] {
             nine->initWithTexture(rendertest::solidTexture(12, 12, Color4B(90, 9, 9, 255)), Rect(), Rect(4, 4, 4, 4));
         }},
        {"texture rect", [&] { sprite->setTextureRect(Rect(1, 1, 2, 2)); }},
        {"flipped", [&] { sprite->setFlipX(true); }},
        {"insets", [&] { nine->setCapInsets(Rect(2, 2, 8, 8)); }},
        {"label text", [&] { label->setString("news"); }},
        {"label font", [&] { label->setFontSize(30); }},
        {"label colour", [&] { label->setColor(Color3B(0, 0, 255)); }},
        {"label alignment", [&] { label->setHorizontalAlignment(TextHAlignment::Right); }},
        {"scroll offset", [&] { scroll->setContentOffset(Point(0, -50)); }},
        {"clipping", [&] { scroll->setClippingToBounds(false); }},
        {"running action", [&] {
             sprite->runAction(MoveBy::create(1.f, Point(10, 0)));
             // Starting the action may set the mark by itself. Clearing it here leaves the frame
             // below, in which the action moves the sprite, as the source of the mark.
             Director::getInstance()->takeFrameDamage();
             frames(1);
         }},
        {"scene replaced", [&] {
             // Has to stay the last case: the old scene may be freed with the sprite, label and
             // other nodes that the cases above use. The mark is cleared after the call so that
             // the frame carrying out the switch is what gets checked.
             Director::getInstance()->replaceScene(Scene::create());
             Director::getInstance()->takeFrameDamage();
             frames(1);
         }},
    };
    for (const Case& c : cases) {
        settle();
        c.change();
        EXPECT_TRUE(damaged()) << c.name;
    }
    extra->release();
}

TEST_F(FrameDamageTest, SettingWhatIsAlreadyThereAndRunningStillFramesMarkNothing) {
    sprite->setPosition(Point(5, 6));
    sprite->setOpacity(90);
    label->setString("same");
    // Clears the marks of the three changes above, so the same values set again below start from a
    // clean state.
    settle();

    sprite->setPosition(Point(5, 6));
    sprite->setOpacity(90);
    sprite->setVisible(true);
    sprite->setColor(sprite->getColor());
    sprite->setTexture(sprite->getTexture());
    label->setString("same");
    label->setColor(label->getColor());
    scroll->setContentOffset(scroll->getContentOffset());
    EXPECT_FALSE(damaged());

    // A timer and an action that draw nothing leave still frames still.
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.1f, "clock");
    // Lasts 5 seconds, so it is still running throughout the 1 second measured below.
    scene->runAction(DelayTime::create(5.f));
    settle();
    stagetest::EngineTest::seconds(1.f);
    // About ten ticks fit into 1 second at 0.1 second apart. The loose bound proves that the timer
    // really ran, without which the unmarked frames would show nothing.
    EXPECT_GT(ticks, 5);
    EXPECT_FALSE(damaged());
}

TEST_F(FrameDamageTest, ATransitionDamagesEveryFrameUntilItEnds) {
    Director::getInstance()->replaceScene(TransitionScene::createCrossFade(0.5f, Scene::create()));
    // Lets the director take up the transition before single frames are judged.
    frames(1);
    // At 60 frames a second these 20 frames and the one before take 0.35 seconds, which stays
    // inside the 0.5 second fade. A shorter fade or a longer loop would run into still frames.
    for (int i = 0; i < 20; ++i) {
        // Cleared before each frame, so a mark left by an earlier one cannot pass for this one's.
        Director::getInstance()->takeFrameDamage();
        frames(1);
        EXPECT_TRUE(damaged()) << "frame " << i;
    }
    // Twice the length of the fade, so it is over before settle() clears the mark. The mark stays
    // set until taken, so one check covers all ten frames that follow.
    stagetest::EngineTest::seconds(1.f);
    settle();
    frames(10);
    EXPECT_FALSE(damaged());
}

}  // namespace
