/*
 * Drives menus through the touch dispatcher and compares what their items went through with an
 * expected sequence. Probe items and touch-claiming pads append to one log owned by the fixture,
 * so the order of entries shows both who got a touch and when. A test puts a menu into the running
 * scene, sends touches by id and world point, then checks the log. Other tests use plain callbacks
 * to check senders, toggling and lifetime, above all when a callback removes the menu or item that
 * is calling it.
 */
#include "engine/nodes/Menu.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;
using visualstest::VisualsTest;

namespace {

using Log = std::vector<std::string>;

// An item of 100 x 100 centred on its position that logs what the menu does to it.
class ProbeItem : public MenuItem {
public:
    // The log is borrowed and must outlive the item. MenuTest's own log does, because TearDown
    // runs before the fixture's members are destroyed.
    static ProbeItem* create(Log* log, const std::string& name, Point at) {
        auto* item = new ProbeItem();
        item->init();
        item->log_ = log;
        item->setName(name);
        item->setContentSize(Size(100, 100));
        item->setPosition(at);
        // The lambda captures the log pointer and a copy of the name, not the item, so the item
        // holds no reference to itself. A sender with another name adds ".wrong-sender" to the
        // entry, which makes the log comparison fail.
        item->setCallback([log, name](Ref* sender) {
            log->push_back(name + ".callback" + (static_cast<Node*>(sender)->getName() == name ? "" : ".wrong-sender"));
        });
        item->autorelease();
        return item;
    }
    // The base class runs first, so the item still behaves as a normal menu item; the override
    // adds just the log entry.
    void selected() override {
        MenuItem::selected();
        log_->push_back(getName() + ".selected");
    }
    void unselected() override {
        MenuItem::unselected();
        log_->push_back(getName() + ".unselected");
    }

private:
    Log* log_ = nullptr;
};

// A layer that claims every touch at its priority.
class Pad : public Layer {
public:
    // Mode, priority and swallowing are set before touch is enabled, so the pad has its final
    // place in the order from the moment it takes part.
    static Pad* create(Log* log, const std::string& name, int priority) {
        auto* pad = new Pad();
        pad->init();
        pad->log_ = log;
        pad->setName(name);
        pad->setTouchMode(TouchMode::OneByOne);
        pad->setTouchPriority(priority);
        pad->setSwallowsTouches(true);
        pad->setTouchEnabled(true);
        pad->autorelease();
        return pad;
    }
    // Returning true claims the touch. Together with swallowing, this keeps it from targets with a
    // higher priority number, so a pad's ".began" entry also proves that nobody ahead of it took
    // the touch.
    bool onTouchBegan(Touch*) override {
        log_->push_back(getName() + ".began");
        return true;
    }

private:
    Log* log_ = nullptr;
};

}  // namespace

class MenuTest : public VisualsTest {
protected:
    // The returned pointer is borrowed: the scene owns the menu, and a test that needs it after
    // removal has to retain it.
    Menu* menuWith(std::vector<MenuItem*> items) {
        Menu* menu = Menu::create(items);
        scene->addChild(menu);
        return menu;
    }
    Log log;
};

// Lower numbers are asked first, so the order here is menu -128, mask -1, layer 0, although the
// menu was added last. "layer" must not appear in the log at all.
TEST_F(MenuTest, MenuIsAskedBeforeOrdinaryLayersAndMasksAndSwallows) {
    scene->addChild(Pad::create(&log, "layer", 0));
    scene->addChild(Pad::create(&log, "mask", -1));
    Menu* menu = menuWith({ProbeItem::create(&log, "a", Point(100, 100))});
    EXPECT_EQ(menu->getTouchPriority(), kMenuHandlerPriority);
    EXPECT_EQ(kMenuHandlerPriority, -128);

    tap(Point(100, 100));
    // The item is unselected before its callback runs, so a callback finds it back in its normal
    // look.
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.callback"}));

    // Off the items the touch goes on to the mask, which swallows it.
    log.clear();
    tap(Point(400, 400));
    EXPECT_EQ(log, (Log{"mask.began"}));

    // A menu moved behind the mask no longer sees touches on its item.
    log.clear();
    // At 0 the menu comes after the mask at -1, which claims and swallows the tap before the menu
    // is asked.
    menu->setTouchPriority(0);
    tap(Point(100, 100));
    EXPECT_EQ(log, (Log{"mask.began"}));
}

// Item a covers x 50 to 150 and b covers 250 to 350, both at y 50 to 150. Selection changes only
// when the item under the touch changes, so the move to (120, 110) logs nothing.
TEST_F(MenuTest, DragFollowsAcrossItemsAndActivatesTheOneUnderTheEnd) {
    menuWith({ProbeItem::create(&log, "a", Point(100, 100)), ProbeItem::create(&log, "b", Point(300, 100))});
    touches().touchBegan(1, Point(100, 100));
    touches().touchMoved(1, Point(120, 110));  // still on a
    touches().touchMoved(1, Point(300, 100));
    touches().touchMoved(1, Point(200, 400));  // on nothing
    touches().touchMoved(1, Point(310, 90));
    touches().touchEnded(1, Point(310, 90));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "b.selected", "b.unselected", "b.selected", "b.unselected",
                        "b.callback"}));

    // Ending off every item activates nothing.
    log.clear();
    touches().touchBegan(2, Point(100, 100));
    // No move comes before this end, so the item is judged by the point of release and not by the
    // last known move.
    touches().touchEnded(2, Point(200, 400));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
}

TEST_F(MenuTest, CancelledTouchOnlyUnselects) {
    menuWith({ProbeItem::create(&log, "a", Point(100, 100))});
    touches().touchBegan(1, Point(100, 100));
    touches().touchCancelled(1, Point(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
}

// The item covers 40 to 80 in the menu's space. With the menu moved by 100 that is x 140 to 180 on
// screen, so the tap at 60 misses and the one at 160 hits.
TEST_F(MenuTest, TapCallsBackWithTheItemAsSender) {
    Ref* sender = nullptr;
    int calls = 0;
    MenuItem* item = MenuItem::create([&](Ref* s) {
        sender = s;
        ++calls;
    });
    item->setContentSize(Size(40, 40));
    item->setPosition(Point(60, 60));
    Menu* menu = menuWith({item});
    menu->setPosition(Point(100, 0));  // item positions are in the menu's space

    tap(Point(60, 60));
    EXPECT_EQ(calls, 0);
    tap(Point(160, 60));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, item);
    // The rectangle stays in the menu's space: centre 60 less half of 40 gives 40, whatever the
    // menu's position.
    EXPECT_EQ(item->rect(), Rect(40, 40, 40, 40));
}

TEST_F(MenuTest, ItemsAreHitInTheirOwnSpace) {
    MenuItem* item = ProbeItem::create(&log, "a", Point(300, 300));
    item->setScale(2);  // 200 x 200 on screen
    item->setRotation(45);
    menuWith({item});
    // This point lies 45 points from the item's centre on both axes. Doubled and turned by 45
    // degrees it lands about 127 points from the centre along one axis, outside an unrotated 200 x
    // 200 box, so a hit needs the full transform.
    Point corner = item->convertToWorldSpace(Point(95, 95));
    tap(corner);
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.callback"}));
    log.clear();
    // Five points past the item's right edge. On screen it is about 78 points from the centre on
    // both axes, inside an unrotated box of that size, so a plain box test would report a hit
    // here.
    tap(item->convertToWorldSpace(Point(105, 50)));
    EXPECT_TRUE(log.empty());
}

TEST_F(MenuTest, DisabledOrHiddenItemsAndMenusLetTheTouchThrough) {
    struct Case {
        const char* name;
        // Receives the menu and both items just before the tap, so a case can change whichever of
        // them it is about.
        std::function<void(Menu*, MenuItem* top, MenuItem* below)> set;
        Log expected;
    };
    // "top" lies over "below" (added later); a pad at 0 takes what the menu leaves.
    const Case cases[] = {
        {"all on", [](Menu*, MenuItem*, MenuItem*) {}, {"top.selected", "top.unselected", "top.callback"}},
        {"top disabled", [](Menu*, MenuItem* top, MenuItem*) { top->setEnabled(false); },
         {"below.selected", "below.unselected", "below.callback"}},
        {"top hidden", [](Menu*, MenuItem* top, MenuItem*) { top->setVisible(false); },
         {"below.selected", "below.unselected", "below.callback"}},
        {"both disabled",
         [](Menu*, MenuItem* top, MenuItem* below) {
             top->setEnabled(false);
             below->setEnabled(false);
         },
         {"pad.began"}},
        {"menu disabled", [](Menu* m, MenuItem*, MenuItem*) { m->setEnabled(false); }, {"pad.began"}},
        {"menu hidden", [](Menu* m, MenuItem*, MenuItem*) { m->setVisible(false); }, {"pad.began"}},
        {"menu's parent hidden", [](Menu* m, MenuItem*, MenuItem*) { m->getParent()->setVisible(false); },
         {"pad.began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Starts from an empty scene, so that pads and menus of an earlier case cannot take this
        // case's tap.
        scene->removeAllChildren();
        scene->addChild(Pad::create(&log, "pad", 0));
        // The menu gets a parent of its own so that the last case can hide it without hiding the
        // pad, which hangs directly from the scene.
        Node* holder = Node::create();
        scene->addChild(holder);
        MenuItem* below = ProbeItem::create(&log, "below", Point(100, 100));
        MenuItem* top = ProbeItem::create(&log, "top", Point(120, 100));
        Menu* menu = Menu::create({below, top});
        holder->addChild(menu);
        c.set(menu, top, below);
        // The items cover x 50 to 150 and 70 to 170, so 110 lies on both and the menu has to
        // choose.
        tap(Point(110, 100));
        EXPECT_EQ(log, c.expected);
    }
}

// The item must end up unselected, but the test accepts that at the moment of disabling or at the
// end of the touch.
TEST_F(MenuTest, MenuDisabledWhileTheTouchIsDownActivatesNothing) {
    Menu* menu = menuWith({ProbeItem::create(&log, "a", Point(100, 100))});
    touches().touchBegan(1, Point(100, 100));
    menu->setEnabled(false);
    touches().touchEnded(1, Point(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
}

TEST_F(MenuTest, ToggleAdvancesThenCallsBackWithItselfAsSender) {
    std::vector<MenuItem*> states;
    for (int i = 0; i < 3; ++i) {
        Node* look = Node::create();
        look->setContentSize(Size(50.f + i * 10, 40));
        states.push_back(MenuItemSprite::create(look));
    }
    std::vector<std::size_t> seen;
    MenuItemToggle* toggle = nullptr;
    // The lambda reads toggle by reference because the pointer is assigned only after create
    // returns; that is in time, since the callback first runs on a tap.
    toggle = MenuItemToggle::create(states, [&](Ref* sender) {
        EXPECT_EQ(sender, toggle);
        seen.push_back(toggle->getSelectedIndex());
    });
    toggle->setPosition(Point(200, 200));
    menuWith({toggle});
    for (int i = 0; i < 4; ++i) tap(Point(200, 200));
    // The toggle starts at 0 and moves on before calling back, so four taps on three states report
    // 1, 2, 0 and 1, wrapping after the last.
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), states[1]);
    // The toggle takes the size of the state it shows: state 1 is 50 + 10 wide. States not shown
    // are not children, hence the single child below.
    EXPECT_EQ(toggle->getContentSize(), Size(60, 40));
    ASSERT_EQ(toggle->getChildrenCount(), 1u);
    EXPECT_EQ(toggle->getChildren()[0], states[1]);
}

TEST_F(MenuTest, CallbackThatRemovesTheMenuLeavesNothingBehind) {
    Menu* menu = nullptr;
    int calls = 0;
    // The menu is captured by reference because it can be built only after its item exists.
    MenuItem* item = MenuItem::create([&](Ref*) {
        ++calls;
        menu->removeFromParent();  // the scene held the only reference
    });
    item->setContentSize(Size(100, 100));
    item->setPosition(Point(100, 100));
    menu = menuWith({item});
    tap(Point(100, 100));
    // Lets a frame pass so that pending releases take effect; the second tap then proves that the
    // removed menu no longer receives touches.
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap(Point(100, 100));
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ActivatedItemAndMenuOutliveACallbackThatRemovesThem) {
    // Activated by code, outside any touch: nothing but the item keeps the two alive.
    Menu* menu = nullptr;
    int tag = 0;
    MenuItem* item = MenuItem::create([&](Ref* sender) {
        menu->removeFromParent();
        auto* self = static_cast<MenuItem*>(sender);
        // Reads both objects after the removal. The tag 41 plus the menu's one remaining child
        // gives 42, so the item is still attached to its menu although the menu has left the
        // scene.
        tag = self->getTag() + static_cast<int>(self->getParent()->getChildrenCount());
    });
    item->setTag(41);
    menu = menuWith({item});
    frames(1);  // the scene holds the only references now
    item->activate();
    EXPECT_EQ(tag, 42);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Two depths of removal: first the item leaves and its menu must stay usable, then an item added
// to that same menu clears the whole scene from inside its own callback.
TEST_F(MenuTest, CallbackThatRemovesItsItemOrTheWholeTree) {
    MenuItem* item = nullptr;
    item = MenuItem::create([&](Ref*) { item->removeFromParent(); });
    item->setContentSize(Size(100, 100));
    item->setPosition(Point(100, 100));
    Menu* menu = menuWith({item});
    tap(Point(100, 100));
    frames(1);
    EXPECT_EQ(menu->getChildrenCount(), 0u);

    MenuItem* wiper = MenuItem::create([&](Ref*) { scene->removeAllChildren(); });
    wiper->setContentSize(Size(100, 100));
    wiper->setPosition(Point(300, 300));
    menu->addChild(wiper);
    tap(Point(300, 300));
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(MenuTest, MenuLeavingTheSceneMidTouchUnselectsAndForgetsTheTouch) {
    Menu* menu = menuWith({ProbeItem::create(&log, "a", Point(100, 100))});
    // Keeps the menu alive past its removal so that its selection can be read; the release at the
    // end balances it.
    menu->retain();
    touches().touchBegan(1, Point(100, 100));
    menu->removeFromParent();
    touches().touchEnded(1, Point(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected"}));
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    menu->release();
}

// While touch 1 is down the menu refuses touch 2, so b logs nothing, and touch 1 still activates a
// when it ends.
TEST_F(MenuTest, OneTouchAtATime) {
    menuWith({ProbeItem::create(&log, "a", Point(100, 100)), ProbeItem::create(&log, "b", Point(300, 100))});
    touches().touchBegan(1, Point(100, 100));
    touches().touchBegan(2, Point(300, 100));
    touches().touchEnded(2, Point(300, 100));
    touches().touchEnded(1, Point(100, 100));
    EXPECT_EQ(log, (Log{"a.selected", "a.unselected", "a.callback"}));
}

TEST_F(MenuTest, OpacityCascadesFromTheMenuToTheItemsImages) {
    Node* look = Node::create();
    look->setContentSize(Size(10, 10));
    MenuItemSprite* item = MenuItemSprite::create(look);
    Menu* menu = menuWith({item});
    menu->setOpacity(128);
    EXPECT_EQ(item->getDisplayedOpacity(), 128);
    EXPECT_EQ(look->getDisplayedOpacity(), 128);
    item->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 x 128 / 255 is about 64.
    EXPECT_EQ(look->getDisplayedOpacity(), 64);
}
