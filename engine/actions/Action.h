#pragma once
// Something that changes a node over time: the base of every action.
//
// An action is run on one node at a time. The node is held weakly: an action never keeps
// its node alive and never touches it once it has died. `stop()` forgets the node, so a
// stopped action (and every callback inside it) does nothing more.
//
// Ownership: `create` and `clone` return autoreleased actions; the action manager retains
// the actions it runs, and composite actions retain their parts.

#include "engine/base/Ref.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Node.h"

namespace stage {

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy, not started, autoreleased.
    virtual Action* clone() const = 0;

    // Binds the action to `target` and takes the start values from it.
    virtual void startWithTarget(Node* target);
    // Ends the action where it stands and drops its node.
    virtual void stop();
    // Advances the action by dt seconds of frame time.
    virtual void step(float dt) = 0;
    // Applies progress t, from 0 (start) to 1 (end).
    virtual void update(float t);
    virtual bool isDone() const;

    // The node the action runs on, or null before start, after stop and once it died.
    Node* getTarget() const { return target_.get(); }
    // Started, not stopped, and the node still lives.
    bool isRunning() const { return getTarget() != nullptr; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    ~Action() override = default;

    // Counts starts, so that a composite action can tell, after calling into a part (and
    // perhaps into a callback), whether it was stopped or restarted meanwhile.
    unsigned getRunNumber() const { return runs_; }
    bool isStillRun(unsigned run) const { return runs_ == run && isRunning(); }

    // Shares the tag with a clone.
    template <class T>
    T* finishClone(T* copy) const {
        copy->setTag(tag_);
        copy->autorelease();
        return copy;
    }

private:
    WeakRef<Node> target_;
    int tag_ = kInvalidTag;
    unsigned runs_ = 0;
};

}  // namespace stage
