/*
 * Keeps observers in one list and delivers in the order they were added. Posting walks a snapshot
 * of shared pointers, so callbacks may change the list; the removed flag tells a walk in progress
 * about removals. The plain target pointer serves for comparison, while the weak handle tells
 * whether the target is alive.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace stage {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(Ref* target, const std::string& name, NotificationFunc fn) {
    // A repeated registration keeps the first function and drops the new one.
    for (auto& o : observers_) {
        if (!o->removed && o->target == target && o->name == name) return;  // one per (target, name)
    }
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->weak.reset(target);
    o->hasTarget = target != nullptr;
    o->name = name;
    o->fn = std::move(fn);
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(const Ref* target, const std::string& name) {
    // The flag is set before the erase because a running delivery may still hold this observer in
    // its snapshot.
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == observers_.end()) return;
    (*it)->removed = true;
    observers_.erase(it);
}

int NotificationCenter::removeAllObservers(const Ref* target) {
    int count = 0;
    for (auto& o : observers_) {
        if (o->target == target) {
            o->removed = true;
            ++count;
        }
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [](const auto& o) { return o->removed; }),
                     observers_.end());
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Sharing ownership also keeps a function alive while it removes its own observer.
    std::vector<std::shared_ptr<Observer>> matching;
    for (auto& o : observers_) {
        if (o->name == name) matching.push_back(o);
    }
    for (auto& o : matching) {
        if (o->removed) continue;
        if (o->hasTarget && !o->weak) {
            o->removed = true;
            observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
            continue;
        }
        o->fn(object);
    }
}

int NotificationCenter::observerCount(const std::string& name) const {
    // Observers with dead targets stay listed until a post finds them, so they are left out here.
    return static_cast<int>(std::count_if(observers_.begin(), observers_.end(), [&](const auto& o) {
        return o->name == name && !o->removed && (!o->hasTarget || o->weak);
    }));
}

}  // namespace stage
