#pragma once
// The base of the touchable widgets (buttons, sliders, edit boxes): a state, a box that
// touches must hit, and a list of handlers that the widget calls when something happens
// to it (control events).
//
// Touches: a targeted delegate that swallows the touches it claims, at priority 0 unless
// set otherwise, registered while the control is in the running scene. Lower numbers are
// asked first, so a control given -2 sees a touch before a swallowing mask layer at -1.
//
// Handlers: each is linked to a target object, held weakly; a handler whose target has
// died is never called and is dropped. A handler may remove the control, its parent or
// the whole scene: the control keeps itself alive until it has called every handler of
// the event.
//
// A control is anchored at its centre and placed by its anchor, like a sprite (not like a
// layer), and starts with an empty content box that subclasses size. Its opacity and
// colour cascade to its parts; a fully transparent control still takes touches.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/WeakRef.h"
#include "engine/nodes/Layer.h"

namespace stage {

// Bit flags; handlers receive one bit at a time. The values are stable: screens keep
// them as unsigned ints.
enum class ControlEvent : unsigned {
    None = 0,
    TouchDown = 1u << 0,         // a touch went down inside
    TouchDragInside = 1u << 1,   // a held touch moved and is inside
    TouchDragOutside = 1u << 2,  // a held touch moved and is outside
    TouchDragEnter = 1u << 3,    // a held touch moved from outside to inside
    TouchDragExit = 1u << 4,     // a held touch moved from inside to outside
    TouchUpInside = 1u << 5,     // a held touch was released inside
    TouchUpOutside = 1u << 6,    // a held touch was released outside
    TouchCancel = 1u << 7,       // the system took a held touch away
    ValueChanged = 1u << 8,      // the value of a slider changed
    AllEvents = (1u << 9) - 1,
};

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr ControlEvent operator&(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr ControlEvent operator~(ControlEvent a) {
    return static_cast<ControlEvent>(~static_cast<unsigned>(a) & static_cast<unsigned>(ControlEvent::AllEvents));
}
// True when the two sets share a bit.
constexpr bool hasAny(ControlEvent set, ControlEvent bits) { return (set & bits) != ControlEvent::None; }
constexpr unsigned toBits(ControlEvent e) { return static_cast<unsigned>(e); }

// What a control looks like; getState() picks one: disabled before highlighted before
// selected before normal.
enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public Layer {
public:
    using Handler = std::function<void(Ref* sender, ControlEvent event)>;

    static Control* create();
    bool init() override;

    // -- State ----------------------------------------------------------------------------
    // A disabled control claims no touch and drops a touch it holds.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    ControlState getState() const;
    // A focus target only while enabled.
    bool acceptsFocus() const override { return enabled_ && isFocusable(); }

    // -- Touches ----------------------------------------------------------------------------
    // The touch lies in the control's own content box (edges included), taking every
    // transform of the control and its ancestors into account.
    bool isTouchInside(const Touch* touch) const;
    // A touch that begins here may be claimed: enabled, visible with every ancestor, in
    // the running scene, and inside.
    bool canClaimTouch(const Touch* touch) const;

    // -- Handlers ---------------------------------------------------------------------------
    // Calls `action` for each of `events` that happens from now on, in the order handlers
    // were added. `target` is held weakly; a null target means a handler without one,
    // which is called as long as the control lives (it must not reach a dead object).
    void addTargetWithActionForControlEvents(Ref* target, Handler action, ControlEvent events);
    // Stops calling `target`'s handlers for `events` (a null target: every handler).
    void removeTargetWithActionForControlEvents(Ref* target, ControlEvent events);
    // Calls the handlers of each bit of `events`, lowest bit first.
    void sendActionsForControlEvents(ControlEvent events);
    // The number of live handlers listening to any of `events`.
    std::size_t countHandlersForControlEvents(ControlEvent events) const;

protected:
    Control();
    ~Control() override;

    // After enabled, selected or highlighted changed; subclasses update their look.
    virtual void didChangeState() {}

private:
    struct Entry {
        WeakRef<Ref> target;
        bool hasTarget = false;
        Handler action;
        ControlEvent events = ControlEvent::None;
        bool removed = false;
    };

    static Ref* liveTarget(const Entry& entry);
    // Drops the handlers whose target died and those removed meanwhile.
    void prune();

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    // Shared so that a send in progress can see removals made by the handlers it calls.
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace stage
