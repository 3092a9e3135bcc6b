#pragma once
// Named notifications delivered at once to every observer registered under the name.
//
// Observers are held weakly by their target: an observer whose target has died is
// dropped, never called. Observers may be added or removed while a notification is being
// delivered; one removed meanwhile is not called, one added meanwhile waits for the next.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WeakRef.h"

namespace stage {

using NotificationFunc = std::function<void(Ref* object)>;

class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    // `target` owns the subscription and may be null for one that lives forever.
    void addObserver(Ref* target, const std::string& name, NotificationFunc fn);
    void removeObserver(const Ref* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(const Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    int observerCount(const std::string& name) const;

private:
    NotificationCenter() = default;
    struct Observer {
        const Ref* target;
        WeakRef<Ref> weak;
        bool hasTarget;
        std::string name;
        NotificationFunc fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace stage
