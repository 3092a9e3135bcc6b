#pragma once
// Intrusive reference counting, the ownership model of every engine object.
//
// An object starts with one reference held by its creator. `create...` functions hand
// that reference to the autorelease pool, which drops it at the end of the frame unless
// somebody (a parent node, a RefPtr) has retained the object meanwhile.

#include <cstdint>

namespace stage {

// Shared between an object and its WeakRefs; outlives the object while any WeakRef does.
struct WeakControl {
    unsigned weakCount = 1;  // the object's own share, dropped when it dies
    bool alive = true;
};

// Drops one share of `ctl`, freeing it with the last one.
void releaseWeakControl(WeakControl* ctl);

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    // Hands one reference to the autorelease pool; returns this for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Used by WeakRef; created on first use.
    WeakControl* weakControl();

    // Unique per live object, for debugging and stable ordering.
    std::uint64_t objectId() const { return id_; }

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
    WeakControl* weak_ = nullptr;
    std::uint64_t id_;
};

}  // namespace stage
