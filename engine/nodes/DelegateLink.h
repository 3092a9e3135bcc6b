#pragma once
// A non-owning link to a delegate or data source.
//
// When the object behind the interface is an engine object (Ref), the link is weak: it
// reads as null once the object has died, so a view never calls into a destroyed screen.
// Any other object (a static placeholder, a test double) is linked by a plain pointer and
// must outlive the link or be unset first.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

namespace stage {

template <class T>
class DelegateLink {
public:
    void reset(T* p) {
        ptr_ = p;
        Ref* ref = p ? dynamic_cast<Ref*>(p) : nullptr;
        weak_.reset(ref);
        tracked_ = ref != nullptr;
    }

    // The delegate, or null when none is set or it has died.
    T* get() const {
        if (!tracked_) return ptr_;
        Ref* ref = weak_.get();
        // An object inside its own destructor has no references left and counts as dead.
        return ref && ref->getReferenceCount() > 0 ? ptr_ : nullptr;
    }

    // A strong reference that keeps an engine-object delegate alive while it is called
    // (empty for plain delegates).
    RefPtr<Ref> hold() const { return RefPtr<Ref>(get() && tracked_ ? weak_.get() : nullptr); }

private:
    T* ptr_ = nullptr;
    WeakRef<Ref> weak_;
    bool tracked_ = false;
};

}  // namespace stage
