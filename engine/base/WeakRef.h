#pragma once
// Non-owning handle that turns null when its object is destroyed. Every link that calls
// back later (timer targets, HTTP answers, delegates, focus) holds its object this way.

#include <utility>

#include "engine/base/Ref.h"

namespace stage {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) { reset(p); }  // NOLINT: implicit from a plain pointer is the point
    WeakRef(const WeakRef& o) : p_(o.p_), ctl_(o.ctl_) {
        if (ctl_) ++ctl_->weakCount;
    }
    WeakRef(WeakRef&& o) noexcept : p_(std::exchange(o.p_, nullptr)), ctl_(std::exchange(o.ctl_, nullptr)) {}
    ~WeakRef() { drop(); }
    WeakRef& operator=(WeakRef o) noexcept {
        std::swap(p_, o.p_);
        std::swap(ctl_, o.ctl_);
        return *this;
    }

    void reset(T* p = nullptr) {
        drop();
        p_ = p;
        if (p_) {
            ctl_ = static_cast<Ref*>(p_)->weakControl();
            ++ctl_->weakCount;
        }
    }

    // The object, or null once it has been destroyed.
    T* get() const { return ctl_ && ctl_->alive ? p_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this handle once pointed at an object that has since died.
    bool expired() const { return ctl_ && !ctl_->alive; }

private:
    void drop() {
        WeakControl* ctl = std::exchange(ctl_, nullptr);
        p_ = nullptr;
        if (ctl) releaseWeakControl(ctl);
    }

    T* p_ = nullptr;
    WeakControl* ctl_ = nullptr;
};

}  // namespace stage
