#pragma once
// A picture requester's callback: a member function of an engine object taking
// (bool ok, CallbackValue& value), bound to that object weakly. A picture that arrives
// after the object has died is dropped, and the object is kept alive while its member
// runs.
//
//     ResourceCallback done(this, &SceneStation::onGetImageDone);
//
// or, as an argument, `{this, &SceneStation::onGetImageDone}`. A default one calls
// nothing.

#include <functional>
#include <type_traits>

#include "Classes/net/CallbackValue.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

class ResourceCallback {
public:
    template <class M>
    using Member = void (M::*)(bool ok, CallbackValue& value);

    ResourceCallback() = default;
    ResourceCallback(std::nullptr_t) {}  // NOLINT: "no callback" reads naturally as nullptr

    // `member` may be declared in a base of T.
    template <class T, class M>
    ResourceCallback(T* target, Member<M> member) {  // NOLINT: implicit so that {this, &X::f} works
        static_assert(std::is_base_of<stage::Ref, T>::value, "the target must be an engine object");
        static_assert(std::is_base_of<M, T>::value, "the member must belong to the target's class");
        if (!target || !member) return;
        target_.reset(target);
        stage::WeakRef<T> weak(target);
        invoke_ = [weak, member](bool ok, CallbackValue& value) {
            T* self = weak.get();
            if (!self) return false;
            stage::RefPtr<T> protector(self);
            (self->*member)(ok, value);
            return true;
        };
    }

    // True when a target and member were given, whether or not the target still lives.
    bool isSet() const { return static_cast<bool>(invoke_); }
    // The target while it lives, else null.
    stage::Ref* getTarget() const { return target_.get(); }

    // Calls the member; false when none is set or the target has died.
    bool invoke(bool ok, CallbackValue& value) const;

    void reset();

private:
    stage::WeakRef<stage::Ref> target_;
    std::function<bool(bool, CallbackValue&)> invoke_;
};
