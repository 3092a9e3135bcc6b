#pragma once
// Runs every action of every node, once per frame, after the scheduler.
//
// Targets are held weakly: the manager never keeps a node alive, except for the length of
// one action's step, so that a callback that removes its own node still returns into a
// live node and a live action. Actions are retained from `addAction` until they end or are
// removed.
//
// An action's step may remove or pause its own node or any other, start and stop any
// actions; changes to the lists made meanwhile take effect after the walk, and actions
// added during the walk first step on the next frame. Actions of a target run in the order
// added; targets in the order they first got an action.

#include <cstddef>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it with the target. `paused` pauses the target (for a
    // node that is not running yet); it never resumes one that is paused. An action that
    // already runs on the target is not added twice.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    // Also forgets the target's pause state, as the scheduler does.
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    // The first action of the target with that tag.
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // A paused target's actions stand still, including actions added later.
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        bool removed = false;
        bool fresh = false;  // added during the current walk
    };
    struct Element {
        const Node* target = nullptr;  // identity only; liveness through `weak`
        WeakRef<Node> weak;
        std::vector<Entry> entries;
        bool removed = false;
    };

    Element* find(const Node* target) const;
    // Marks the entry removed and stops its action; the reference goes at the sweep.
    static void retire(Entry& entry);
    void retireElement(Element* element);
    // Drops what was retired; released actions are destroyed only once the lists are
    // whole again, as their destructors may call back into the manager.
    void sweep();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::set<const Node*> pausedTargets_;
    bool walking_ = false;
};

}  // namespace stage
