#pragma once
// A layer holding menu items and routing touches to them.
//
// A menu takes single touches at the menu priority (kMenuHandlerPriority unless changed
// with setTouchPriority), ahead of ordinary layers, and swallows the touches it claims. It
// claims a touch that begins on one of its items that is enabled and visible (its direct
// children, topmost first, each tested in its own space), and selects that item; while
// the touch moves it follows from item to item, unselecting the one it leaves; when the
// touch ends on an item, that item is unselected and activated; a cancelled touch only
// unselects. A touch that begins on no item passes on to later handlers.
//
// Placed at (0, 0) and the window's size by default, so item positions are window points.
// The menu's opacity cascades to its items.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/MenuItem.h"

namespace stage {

// The touch priority of menus: below (asked before) every layer at 0 and every mask at -1.
constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu claims no touch; a touch already followed is not activated.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item the followed touch is on, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    // The enabled, visible item under the touch, topmost first; null when there is none.
    MenuItem* itemForTouch(const Touch* touch) const;
    // Moves the selection to the item under the touch.
    void follow(const Touch* touch);
    // Stops following the touch; returns the item that was selected.
    RefPtr<MenuItem> stopTracking();

    RefPtr<MenuItem> selected_;
    bool tracking_ = false;
    bool enabled_ = true;
};

}  // namespace stage
