/*
 * Holds its states as retained items and swaps which one is attached as a child. Switching goes
 * through show, reached from the first added item, setSelectedIndex and activate, so that
 * position, size and touch state are carried over in one place.
 */
#include "engine/nodes/MenuItemToggle.h"

#include "engine/nodes/NodeCreate.h"

namespace stage {

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Callback callback) {
    auto* toggle = new MenuItemToggle();
    return autoreleasedOrNull(toggle, toggle->initWithItems(items, std::move(callback)));
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item || item->getParent()) return;
    item->setEnabled(isEnabled());
    items_.emplace_back(item);
    if (items_.size() == 1) show(0);
}

void MenuItemToggle::show(std::size_t index) {
    if (MenuItem* current = getSelectedItem(); current && current->getParent() == this) {
        current->unselected();
        // Without cleanup the outgoing item keeps its actions and timers for its next turn; items_
        // keeps it alive while detached.
        removeChild(current, false);
    }
    index_ = index;
    MenuItem* item = items_[index].get();
    // The item fills the toggle: its lower-left corner at the toggle's origin.
    item->setPosition(item->getAnchorPointInPoints());
    addChild(item);
    setContentSize(item->getContentSize());
    if (isSelected()) item->selected();
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
    // Asking for the current index does nothing unless its item is no longer attached, in which
    // case show attaches it again.
    if (index >= items_.size() || (index == index_ && items_[index]->getParent() == this)) return;
    show(index);
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // With three states, index 2 gives (2 + 1) % 3 = 0. The empty check avoids a modulo by zero.
    if (!items_.empty()) show((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : items_) item->setEnabled(enabled);
}

}  // namespace stage
