#pragma once
// A menu item that cycles through states, each shown by a sub-item of its own. Only the
// current state's item is a child of the toggle; the toggle takes its size. Each
// activation advances to the next state (after the last comes the first) and then calls
// the callback with the toggle as sender, so the callback reads the new index.

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace stage {

class MenuItemToggle : public MenuItem {
public:
    // Starts on the first item. Null items and items that already have a parent are
    // left out.
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, Callback callback = Callback());

    bool initWithItems(const std::vector<MenuItem*>& items, Callback callback);

    // Appends a state; the first one added becomes the current state.
    void addSubItem(MenuItem* item);
    std::size_t getSubItemCount() const { return items_.size(); }
    MenuItem* getSubItem(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

    // An index outside 0 .. count - 1 is ignored: the toggle keeps its state.
    void setSelectedIndex(std::size_t index);
    std::size_t getSelectedIndex() const { return index_; }
    // The current state's item; null for a toggle without states.
    MenuItem* getSelectedItem() const { return getSubItem(index_); }

    void activate() override;
    void selected() override;
    void unselected() override;
    // Applies to every state's item too.
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    void show(std::size_t index);

    std::vector<RefPtr<MenuItem>> items_;
    std::size_t index_ = 0;
};

}  // namespace stage
