/*
 * Deletes an object when its last strong reference goes. The weak control block has its own count
 * and is created on demand; the destructor marks it dead before dropping the object's share, so
 * remaining weak handles can still read it.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace stage {

namespace {
std::uint64_t g_nextObjectId = 1;
}

void releaseWeakControl(WeakControl* ctl) {
    if (--ctl->weakCount == 0) delete ctl;
}

Ref::Ref() : id_(g_nextObjectId++) {}

Ref::~Ref() {
    if (weak_) {
        weak_->alive = false;
        releaseWeakControl(weak_);
    }
}

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a dead object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

WeakControl* Ref::weakControl() {
    if (!weak_) weak_ = new WeakControl();
    return weak_;
}

}  // namespace stage
