#include "engine/nodes/MenuItem.h"

#include "engine/nodes/NodeCreate.h"

namespace stage {

MenuItem::MenuItem() {
    setAnchorPoint(Point(0.5f, 0.5f));
    // The item's images follow the fades and tints of the item and of its menu.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    return autoreleasedOrNull(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::init() { return initWithCallback(Callback()); }

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may drop the last references to this item and to its menu, and may
    // replace itself: keep all three until it returns.
    RefPtr<Ref> self(this);
    RefPtr<Node> parent(getParent());
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

}  // namespace stage
