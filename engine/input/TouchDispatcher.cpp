/*
 * Tracks the fingers that are down and delivers their events to registered delegates. The host
 * entry points look the finger up in active_, update its Touch and call dispatch(), which walks a
 * sorted copy of the handlers. Handlers are shared between that copy and handlers_, so a removal
 * made in a callback is visible through the removed flag. Claims recorded when a touch begins
 * decide which targeted delegates get its later phases.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>
#include <set>

namespace stage {

// One registration. Either targeted or standard is set and the other stays null, which is how
// dispatch() tells the kinds apart. The owner pointer is only compared, while weak tells whether
// the object still exists.
struct TouchDispatcher::Handler {
    const void* owner = nullptr;
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    WeakRef<Ref> weak;
    int priority = 0;
    bool swallows = false;
    unsigned order = 0;
    bool removed = false;
    std::set<int> claimed;  // touch ids this targeted delegate claimed
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::find(const void* owner) const {
    for (auto& h : handlers_) {
        if (!h->removed && h->owner == owner) return h;
    }
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
    auto* ref = dynamic_cast<Ref*>(delegate);
    // One object can hold a single registration, so adding it again, even as the other kind,
    // changes nothing.
    if (!delegate || !ref || find(ref)) return;
    auto h = std::make_shared<Handler>();
    h->owner = ref;
    h->targeted = delegate;
    h->weak.reset(ref);
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->order = ++registrations_;
    handlers_.push_back(std::move(h));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    auto* ref = dynamic_cast<Ref*>(delegate);
    if (!delegate || !ref || find(ref)) return;
    auto h = std::make_shared<Handler>();
    h->owner = ref;
    h->standard = delegate;
    h->weak.reset(ref);
    h->priority = priority;
    h->order = ++registrations_;
    handlers_.push_back(std::move(h));
}

void TouchDispatcher::removeDelegate(const void* owner) {
    for (auto& h : handlers_) {
        if (h->owner == owner) h->removed = true;
    }
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const auto& h) { return h->removed; }),
                    handlers_.end());
}

void TouchDispatcher::removeAllDelegates() {
    // The flags stop a dispatch in progress, whose copy of the list still holds these handlers.
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
}

void TouchDispatcher::setPriority(int priority, const void* owner) {
    // Takes effect from the next dispatch, since a running one has already sorted its copy.
    if (auto h = find(owner)) h->priority = priority;
}

bool TouchDispatcher::hasDelegate(const void* owner) const { return find(owner) != nullptr; }

std::vector<std::shared_ptr<TouchDispatcher::Handler>> TouchDispatcher::ordered() const {
    std::vector<std::shared_ptr<Handler>> list = handlers_;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        // Targeted before standard; then priority; then registration order.
        bool at = a->targeted != nullptr, bt = b->targeted != nullptr;
        // A targeted delegate with priority 5 therefore comes before a standard one with priority
        // -10.
        if (at != bt) return at;
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->order < b->order;
    });
    return list;
}

void TouchDispatcher::dispatch(Phase phase, Touch* touch) {
    // The map entry may go away during a callback; this reference keeps the touch valid to the
    // end.
    RefPtr<Touch> keep(touch);
    bool swallowed = false;
    for (auto& h : ordered()) {
        if (h->removed) continue;
        RefPtr<Ref> protector(h->weak.get());  // the delegate may release itself meanwhile
        if (!protector) {
            h->removed = true;
            handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), h), handlers_.end());
            continue;
        }
        if (h->targeted) {
            if (swallowed) continue;
            bool claimed = false;
            if (phase == Phase::Began) {
                // A delegate that removed itself inside the call gets no claim, and its true
                // result swallows nothing.
                if (h->targeted->onTouchBegan(touch) && !h->removed) {
                    h->claimed.insert(touch->getID());
                    claimed = true;
                }
            } else if (h->claimed.count(touch->getID())) {
                claimed = true;
                if (phase != Phase::Moved) h->claimed.erase(touch->getID());
                if (phase == Phase::Moved) h->targeted->onTouchMoved(touch);
                else if (phase == Phase::Ended) h->targeted->onTouchEnded(touch);
                else h->targeted->onTouchCancelled(touch);
            }
            // Applies to later phases too, so a swallowed touch's moves and end stay hidden from
            // the handlers after this one.
            if (claimed && h->swallows) swallowed = true;
        } else if (!swallowed) {
            std::vector<Touch*> set{touch};
            switch (phase) {
                case Phase::Began: h->standard->onTouchesBegan(set); break;
                case Phase::Moved: h->standard->onTouchesMoved(set); break;
                case Phase::Ended: h->standard->onTouchesEnded(set); break;
                case Phase::Cancelled: h->standard->onTouchesCancelled(set); break;
            }
        }
    }
}

void TouchDispatcher::touchBegan(int id, Point location) {
    // A touch refused while dispatch is off does not enter active_, so its moves and end are
    // ignored even if dispatch is switched back on before the finger lifts.
    if (!dispatchEvents_ || active_.count(id)) return;
    auto* touch = new Touch(id, location);
    active_[id] = touch;
    touch->release();  // the map holds it
    dispatch(Phase::Began, touch);
}

void TouchDispatcher::touchMoved(int id, Point location) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Done even with dispatch off, so the next delta runs from the finger's latest known position.
    touch->moveTo(location);
    if (dispatchEvents_) dispatch(Phase::Moved, touch.get());
}

void TouchDispatcher::touchEnded(int id, Point location) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    RefPtr<Touch> touch = it->second;
    // Erased first, so the id is free for a new touch while the callbacks run.
    active_.erase(it);
    touch->moveTo(location);
    // An end must reach whoever claimed the touch even if dispatch was switched off
    // meanwhile (a transition started), so that buttons do not stay pressed.
    dispatch(dispatchEvents_ ? Phase::Ended : Phase::Cancelled, touch.get());
}

void TouchDispatcher::touchCancelled(int id, Point location) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    RefPtr<Touch> touch = it->second;
    active_.erase(it);
    touch->moveTo(location);
    dispatch(Phase::Cancelled, touch.get());
}

}  // namespace stage
