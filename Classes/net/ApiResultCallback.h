#pragma once
// A requester's result callback: a member function of an engine object, bound to that
// object weakly. An answer that arrives after the object has died is dropped, and the
// object is kept alive while its member runs (the member may remove the object's view).
//
//     ApiResultCallback done(this, &SceneStation::onListDone);
//
// or, as an argument, `{this, &SceneStation::onListDone}`. A default one calls nothing.

#include <json/value.h>

#include <functional>
#include <string>
#include <type_traits>

#include "Classes/net/ApiState.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

class ApiResultCallback {
public:
    template <class M>
    using Member = void (M::*)(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag);

    ApiResultCallback() = default;
    ApiResultCallback(std::nullptr_t) {}  // NOLINT: "no callback" reads naturally as nullptr

    // `member` may be declared in a base of T (a view calling back its base's handler).
    template <class T, class M>
    ApiResultCallback(T* target, Member<M> member) {  // NOLINT: implicit so that {this, &X::f} works
        static_assert(std::is_base_of<stage::Ref, T>::value, "the target must be an engine object");
        static_assert(std::is_base_of<M, T>::value, "the member must belong to the target's class");
        if (!target || !member) return;
        target_.reset(target);
        stage::WeakRef<T> weak(target);
        invoke_ = [weak, member](API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag) {
            T* self = weak.get();
            if (!self) return false;
            stage::RefPtr<T> protector(self);
            (self->*member)(state, result, tag);
            return true;
        };
    }

    // True when a target and member were given, whether or not the target still lives.
    bool isSet() const { return static_cast<bool>(invoke_); }
    // The target while it lives, else null.
    stage::Ref* getTarget() const { return target_.get(); }
    bool isTargetAlive() const { return target_.get() != nullptr; }

    // Calls the member; false when none is set or the target has died.
    bool invoke(API_STATE_TOKEN_DEF state, const Json::Value& result, const std::string& tag) const;

    // Forgets target and member.
    void reset();

private:
    stage::WeakRef<stage::Ref> target_;
    std::function<bool(API_STATE_TOKEN_DEF, const Json::Value&, const std::string&)> invoke_;
};
