#pragma once
// The host's back and menu keys, delivered to every registered delegate in order of
// registration. Delegates must also be engine objects (Ref); they are held weakly.

#include <memory>
#include <vector>

#include "engine/base/WeakRef.h"

namespace stage {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    enum class Key { Back, Menu };

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(const void* owner);
    void removeAllDelegates() { entries_.clear(); }
    bool hasDelegate(const void* owner) const;
    // Returns true when at least one delegate received the key.
    bool dispatchKey(Key key);

private:
    struct Entry {
        const void* owner;
        KeypadDelegate* delegate;
        WeakRef<Ref> weak;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace stage
