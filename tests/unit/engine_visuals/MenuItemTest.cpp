/*
 * Checks the clickable items of a menu without a menu: the tests call selected, setEnabled and
 * activate directly. Sprite and image items show one of up to three pictures, chosen from the
 * enabled and selected flags. A toggle holds several items and shows one of them, and a label item
 * zooms or changes colour. Activating an item runs its callback only while the item is enabled,
 * and a target that has died is not called.
 */
#include "engine/nodes/MenuItem.h"

#include <string>
#include <vector>

#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "unit/engine_visuals/VisualsFixture.h"

using namespace stage;
using visualstest::VisualsTest;

namespace {

// A bare node with a size is enough to stand for a picture, as the sprite item takes any node. It
// is autoreleased, so it must find a parent or other owner to last.
Node* look(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// An engine object with a member to call back.
class Target : public Ref {
public:
    // Keeps the sender so that a test can check that the item passes itself.
    void onTap(Ref* sender) {
        ++taps;
        last = sender;
    }
    int taps = 0;
    Ref* last = nullptr;
};

}  // namespace

class MenuItemTest : public VisualsTest {};

// Disabled wins over selected, and a state without its own image falls back to the normal one.
TEST_F(MenuItemTest, SpriteItemShowsTheImageOfItsState) {
    struct Case {
        const char* name;
        bool withSelected, withDisabled, enabled, selected;
        const char* shown;
    };
    const Case cases[] = {
        {"normal", true, true, true, false, "normal"},
        {"selected", true, true, true, true, "selected"},
        {"selected without its image", false, true, true, true, "normal"},
        {"disabled", true, true, false, false, "disabled"},
        {"disabled without its image", true, false, false, false, "normal"},
        {"disabled while selected", true, true, false, true, "disabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* normal = look(40, 30);
        normal->setName("normal");
        Node* selected = c.withSelected ? look(50, 50) : nullptr;
        if (selected) selected->setName("selected");
        Node* disabled = c.withDisabled ? look(60, 60) : nullptr;
        if (disabled) disabled->setName("disabled");
        MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled);
        ASSERT_NE(item, nullptr);
        // Selected is set before the item is disabled, so the last case has both flags at once and
        // shows which one wins.
        if (c.selected) item->selected();
        item->setEnabled(c.enabled);
        ASSERT_NE(item->getShownImage(), nullptr);
        EXPECT_EQ(item->getShownImage()->getName(), c.shown);
        // The images are children of the item and just one may be visible. An image that was not
        // given has no child, so nothing stands in for it here.
        for (Node* image : item->getChildren()) EXPECT_EQ(image->isVisible(), image->getName() == c.shown);
        // The size follows the normal image in every state, although the others are 50 and 60
        // wide. The touch area therefore does not jump when the state changes.
        EXPECT_EQ(item->getContentSize(), Size(40, 30));
    }
    EXPECT_EQ(MenuItemSprite::create(nullptr), nullptr);
    Node* owned = look(1, 1);
    // A node that already has a parent cannot become an image of the item, so creation fails
    // instead of taking it away from that parent.
    Node::create()->addChild(owned);
    EXPECT_EQ(MenuItemSprite::create(owned), nullptr);
}

TEST_F(MenuItemTest, SpriteItemImagesCanBeReplaced) {
    MenuItemSprite* item = MenuItemSprite::create(look(40, 30), look(40, 30));
    Node* bigger = look(80, 60);
    item->setNormalImage(bigger);
    EXPECT_EQ(item->getNormalImage(), bigger);
    EXPECT_EQ(item->getContentSize(), Size(80, 60));
    // Selected and disabled images are optional: null removes the old one from the tree, leaving
    // the normal image as the one child.
    item->setSelectedImage(nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    item->setNormalImage(nullptr);  // the normal image is required
    EXPECT_EQ(item->getNormalImage(), bigger);
}

TEST_F(MenuItemTest, ImageItemLoadsItsPictures) {
    picture("off.png", 40, 30);
    picture("on.png", 40, 30);
    MenuItemImage* item = MenuItemImage::create("off.png", "on.png");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(40, 30));
    EXPECT_EQ(static_cast<Sprite*>(item->getNormalImage())->getFileName(), "off.png");
    EXPECT_EQ(static_cast<Sprite*>(item->getSelectedImage())->getFileName(), "on.png");
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    // A missing file or an empty name costs just that picture when it is for an optional state.
    // For the normal picture, the same makes the creation fail, as checked below.
    MenuItemImage* partial = MenuItemImage::create("off.png", "missing.png", "");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getSelectedImage(), nullptr);
    EXPECT_EQ(MenuItemImage::create("missing.png", "on.png"), nullptr);
    EXPECT_EQ(MenuItemImage::create(""), nullptr);

    partial->setDisabledImageFile("on.png");
    ASSERT_NE(partial->getDisabledImage(), nullptr);
    // An empty name clears the picture that was set.
    partial->setDisabledImageFile("");
    EXPECT_EQ(partial->getDisabledImage(), nullptr);
}

TEST_F(MenuItemTest, DisabledItemDoesNotCallBack) {
    int calls = 0;
    MenuItem* item = MenuItem::create([&](Ref*) { ++calls; });
    item->activate();
    item->setEnabled(false);
    item->activate();
    // Counts the first activation alone; the one made while disabled must add nothing.
    EXPECT_EQ(calls, 1);
    MenuItem::create()->activate();  // no callback: nothing happens
}

TEST_F(MenuItemTest, TargetCallbackReachesALiveTargetOnly) {
    auto* target = new Target();
    MenuItem* item = MenuItem::create();
    item->setTarget(target, &Target::onTap);
    item->activate();
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->last, item);
    // Gives up the reference that came from new. The item does not own its target, so the target
    // dies here and the item has to notice that by itself.
    target->release();
    item->activate();  // must not touch the dead target
}

TEST_F(MenuItemTest, ToggleIgnoresIndexesOutsideItsStatesAndForwardsItsState) {
    MenuItemSprite* a = MenuItemSprite::create(look(10, 10), look(10, 10));
    MenuItemSprite* b = MenuItemSprite::create(look(20, 20), look(20, 20));
    // The null entry is dropped and the rest close up, so b becomes state 1 and the count is 2.
    MenuItemToggle* toggle = MenuItemToggle::create({a, nullptr, b});
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSubItemCount(), 2u);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);

    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getSelectedItem(), b);
    EXPECT_EQ(toggle->getContentSize(), Size(20, 20));
    // (10, 10) is the centre of the 20 x 20 toggle, which has taken on the size of the item it
    // shows.
    EXPECT_EQ(b->getPosition(), Point(10, 10));  // fills the toggle
    // Just the shown item is in the tree. The hidden one stays owned by the toggle, since a is
    // used again further down.
    EXPECT_EQ(a->getParent(), nullptr);
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    // -1 wraps to the largest size_t. It is refused like the index 2 above, neither clamped nor
    // wrapped round, and the old state stays.
    toggle->setSelectedIndex(static_cast<std::size_t>(-1));
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);

    toggle->selected();
    EXPECT_TRUE(b->isSelected());
    EXPECT_EQ(b->getShownImage(), b->getSelectedImage());
    toggle->unselected();
    EXPECT_FALSE(b->isSelected());

    // A display-only toggle: disabled, it neither advances nor calls back.
    int calls = 0;
    toggle->setCallback([&](Ref*) { ++calls; });
    toggle->setEnabled(false);
    // The flag reaches both states, including a, which is not in the tree at this point. Otherwise
    // a hidden item would look enabled when it is shown later.
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
    EXPECT_EQ(calls, 0);
    toggle->setSelectedIndex(0);  // still settable by code
    EXPECT_EQ(toggle->getSelectedItem(), a);

    MenuItemToggle* empty = MenuItemToggle::create({}, [&](Ref*) { ++calls; });
    // With no states there is nothing to advance to, so activating must skip that step and still
    // call back.
    empty->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(empty->getSelectedItem(), nullptr);
}

TEST_F(MenuItemTest, LabelItemZoomsWhileSelectedAndGreysWhenDisabled) {
    Label* label = Label::create("OK", "Tahoma", 10);
    label->setColor(Color3B(255, 0, 0));
    MenuItemLabel* item = MenuItemLabel::create(label);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScale(), 1);

    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    // A disabled item does not zoom when selected, so the scale stays at 1.
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    item->unselected();
    item->setEnabled(true);
    // The item remembers the colour the label had before it was disabled and puts that back, not a
    // fixed default.
    EXPECT_EQ(label->getColor(), Color3B(255, 0, 0));

    item->setString("Cancel");
    EXPECT_EQ(label->getString(), "Cancel");
    // A new text changes the label's size, and the item has to follow it or its touch area would
    // still fit the old text.
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
}
