#include "engine/nodes/Control.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

Control::Control() {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
}

Control::~Control() = default;

Control* Control::create() {
    auto* c = new Control();
    return autoreleasedOrNull(c, c->init());
}

bool Control::init() {
    // Not Layer::init: a control starts with an empty box, not the window's.
    if (!Node::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // A control is one thing on screen: fading or tinting it fades or tints its parts.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

// -- State ----------------------------------------------------------------------------------

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    didChangeState();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    didChangeState();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    didChangeState();
}

ControlState Control::getState() const {
    if (!enabled_) return ControlState::Disabled;
    if (highlighted_) return ControlState::Highlighted;
    if (selected_) return ControlState::Selected;
    return ControlState::Normal;
}

// -- Touches --------------------------------------------------------------------------------

bool Control::isTouchInside(const Touch* touch) const {
    if (!touch) return false;
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertTouchToNodeSpace(touch));
}

bool Control::canClaimTouch(const Touch* touch) const {
    return enabled_ && isRunning() && isVisibleInTree() && isTouchInside(touch);
}

// -- Handlers -------------------------------------------------------------------------------

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, ControlEvent events) {
    events = events & ControlEvent::AllEvents;
    if (!action || events == ControlEvent::None) return;
    prune();
    auto entry = std::make_shared<Entry>();
    entry->target.reset(target);
    entry->hasTarget = target != nullptr;
    entry->action = std::move(action);
    entry->events = events;
    entries_.push_back(std::move(entry));
}

void Control::removeTargetWithActionForControlEvents(Ref* target, ControlEvent events) {
    for (auto& entry : entries_) {
        if (target && entry->target.get() != target) continue;
        entry->events = entry->events & ~events;
        if (entry->events == ControlEvent::None) entry->removed = true;
    }
    prune();
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // A handler may release the last reference to this control (by removing it or its
    // scene); stay alive until every handler of the event has run.
    RefPtr<Control> protector(this);
    for (unsigned bit = 1; bit <= toBits(ControlEvent::AllEvents); bit <<= 1) {
        auto event = static_cast<ControlEvent>(bit);
        if (!hasAny(events, event)) continue;
        // Handlers added meanwhile wait for the next event; removed ones are skipped.
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (auto& entry : snapshot) {
            if (entry->removed || !hasAny(entry->events, event)) continue;
            Ref* target = liveTarget(*entry);
            if (entry->hasTarget && !target) {
                entry->removed = true;
                continue;
            }
            RefPtr<Ref> keepTarget(target);
            // The snapshot keeps the entry, and so its function, alive even if the
            // handler removes itself.
            entry->action(this, event);
        }
    }
    prune();
}

std::size_t Control::countHandlersForControlEvents(ControlEvent events) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return !entry->removed && hasAny(entry->events, events) && (!entry->hasTarget || liveTarget(*entry));
    }));
}

Ref* Control::liveTarget(const Entry& entry) {
    Ref* target = entry.target.get();
    // An object inside its own destructor has no references left and counts as dead.
    return target && target->getReferenceCount() > 0 ? target : nullptr;
}

void Control::prune() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& entry) {
                                      return entry->removed || (entry->hasTarget && !liveTarget(*entry));
                                  }),
                   entries_.end());
}

}  // namespace stage
