/*
 * Keeps a list of weakly held delegates and hands each key press to those still alive. Entries are
 * shared pointers, so a dispatch working on a copy of the list still sees the removed flag that
 * removeDelegate() sets.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

namespace stage {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    auto* ref = dynamic_cast<Ref*>(delegate);
    // The cast also yields null for a null delegate, so null, non-Ref and duplicate registrations
    // are ignored.
    if (!ref || hasDelegate(ref)) return;
    auto e = std::make_shared<Entry>();
    e->owner = ref;
    e->delegate = delegate;
    e->weak.reset(ref);
    entries_.push_back(std::move(e));
}

void KeypadDispatcher::removeDelegate(const void* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner) e->removed = true;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                   entries_.end());
}

bool KeypadDispatcher::hasDelegate(const void* owner) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& e) { return e->owner == owner; });
}

bool KeypadDispatcher::dispatchKey(Key key) {
    auto snapshot = entries_;
    bool delivered = false;
    for (auto& e : snapshot) {
        if (e->removed) continue;
        // Holds the delegate for the call, in case its handler drops the last other reference.
        RefPtr<Ref> protector(e->weak.get());
        if (!protector) {
            e->removed = true;
            entries_.erase(std::remove(entries_.begin(), entries_.end(), e), entries_.end());
            continue;
        }
        delivered = true;
        if (key == Key::Back) e->delegate->keyBackClicked();
        else e->delegate->keyMenuClicked();
    }
    return delivered;
}

}  // namespace stage
