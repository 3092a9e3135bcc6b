#pragma once
// Something a menu can activate: a node with an enabled and a selected state and a
// callback that receives the item as sender. Anchored at its centre by default.
//
// The plain item shows nothing; the image, sprite, label and toggle items derive from it.
// Items pass their opacity and colour on to their children (their images).
// While the callback runs, the item and its parent (the menu) are kept alive, since a
// callback may remove the menu from the scene.

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Node.h"

namespace stage {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Callback callback);

    // A callback that calls `member` on `target` while the target lives and does nothing
    // once it has died. `T` must be an engine object.
    template <class T>
    static Callback bind(T* target, void (T::*member)(Ref* sender)) {
        WeakRef<Ref> weak(static_cast<Ref*>(target));
        return [weak, target, member](Ref* sender) {
            RefPtr<Ref> alive(weak.get());
            if (alive) (target->*member)(sender);
        };
    }

    bool init() override;
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    template <class T>
    void setTarget(T* target, void (T::*member)(Ref* sender)) {
        setCallback(bind(target, member));
    }

    // Calls the callback with this item as sender, when the item is enabled.
    virtual void activate();
    // The touch came onto the item / left it without activating it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    // A disabled item ignores touches and activation.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool acceptsFocus() const override { return enabled_ && isFocusable(); }

    // The item's box in its parent's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    MenuItem();
    bool isFocusableByDefault() const override { return true; }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace stage
