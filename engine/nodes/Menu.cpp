/*
 * Follows one touch at a time across the menu's items and activates the one it ends on.
 * onTouchBegan() starts tracking, follow() moves the selection, and stopTracking() ends it for a
 * finished touch, a cancelled one and a menu leaving the scene. The selected item may be null
 * while tracking goes on, so the two are kept as separate state.
 */
#include "engine/nodes/Menu.h"

#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

Menu* Menu::create() { return create(std::vector<MenuItem*>()); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleasedOrNull(menu, menu->initWithItems(items));
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    // Called by its qualified name because a plain init() would dispatch to Menu::init() and
    // recurse into this method.
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) addChild(item);
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const auto& children = getChildren();
    // Walks the children backwards to meet the topmost first. Hidden and disabled items are
    // skipped, not treated as hits, so an enabled item beneath one can still take the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(item->convertTouchToNodeSpace(touch))) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is being tracked, which leaves its touch to later
    // handlers.
    if (tracking_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    item->selected();
    return true;
}

void Menu::follow(const Touch* touch) {
    MenuItem* item = itemForTouch(touch);
    // Also covers staying off all items, where both sides are null. Sliding off an item clears the
    // selection but not the tracking, so sliding back selects it again.
    if (item == selected_.get()) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

void Menu::onTouchMoved(Touch* touch) {
    if (tracking_) follow(touch);
}

RefPtr<MenuItem> Menu::stopTracking() {
    tracking_ = false;
    // This strong reference keeps the item alive after the member is cleared, through unselected()
    // and the caller's activation.
    RefPtr<MenuItem> item = selected_;
    selected_.reset();
    if (item) item->unselected();
    return item;
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    // Looks once more at the final position, so an item hidden or disabled during the touch is
    // dropped and not activated.
    follow(touch);
    // The item's callback may remove this menu from the scene; keep it until we are done.
    RefPtr<Menu> self(this);
    RefPtr<MenuItem> item = stopTracking();
    // Checked after unselected() has run, since an override of it could disable the menu or remove
    // the item.
    if (item && enabled_ && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch*) {
    if (tracking_) stopTracking();
}

void Menu::onExit() {
    // Unselects the item when the menu leaves in mid-touch; a later end of that touch then finds
    // no tracking and does nothing.
    if (tracking_) stopTracking();
    Layer::onExit();
}

}  // namespace stage
