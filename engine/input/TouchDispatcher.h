#pragma once
// Routes touches to delegates: targeted delegates first, asked in ascending priority
// (lower number first; equal priorities in order of registration), where a swallowing
// delegate that claims a touch hides it from all later ones; then standard delegates with
// the touches left.
//
// Delegates must also be engine objects (Ref); they are held weakly and kept alive while
// they are called. Registering or removing during a dispatch is allowed: a delegate
// removed meanwhile is not called again, one added meanwhile joins the next dispatch.

#include <map>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace stage {

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    // Removes a delegate of either kind; `owner` is the delegate's object.
    void removeDelegate(const void* owner);
    void removeAllDelegates();
    void setPriority(int priority, const void* owner);
    bool hasDelegate(const void* owner) const;

    // Off while a scene transition runs.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchEvents() const { return dispatchEvents_; }

    // Entry points for the host (design points).
    void touchBegan(int id, Point location);
    void touchMoved(int id, Point location);
    void touchEnded(int id, Point location);
    void touchCancelled(int id, Point location);
    // Forgets the touches that are down without telling anyone (engine reset).
    void forgetTouches() { active_.clear(); }
    // The touches currently down, for diagnostics and tests.
    std::size_t activeTouchCount() const { return active_.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;

    void dispatch(Phase phase, Touch* touch);
    std::vector<std::shared_ptr<Handler>> ordered() const;
    std::shared_ptr<Handler> find(const void* owner) const;

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::map<int, RefPtr<Touch>> active_;
    unsigned registrations_ = 0;
    bool dispatchEvents_ = true;
};

}  // namespace stage
