/*
 * Runs actions on nodes: each target has an Element listing its actions, found by pointer through
 * `index_`, and update steps them once per frame. Removal has two stages, because a step may call
 * back into the manager: retiring stops an action and marks it, and sweep later erases what is
 * marked. While `walking_` is set nothing is erased, so the positions update is using stay valid,
 * and update sweeps when its walk ends. Pauses live in a separate set, which may name a node
 * without actions.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace stage {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::retire(Entry& entry) {
    if (entry.removed) return;
    // Marked before stopping, so retiring the entry again does nothing and stop is called once.
    entry.removed = true;
    entry.action->stop();
}

void ActionManager::retireElement(Element* element) {
    if (element->removed) return;
    element->removed = true;
    // Leaving the index at once lets an action added to this target from now on get a new element
    // while the old one waits for the sweep.
    index_.erase(element->target);
    for (std::size_t i = 0; i < element->entries.size(); ++i) retire(element->entries[i]);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    RefPtr<Action> keep(action);
    Element* element = find(target);
    if (element && !element->weak) {
        // A dead node's list that its destructor did not clear; never reuse it.
        retireElement(element);
        element = nullptr;
    }
    if (!element) {
        auto fresh = std::make_unique<Element>();
        fresh->target = target;
        fresh->weak.reset(target);
        element = fresh.get();
        elements_.push_back(std::move(fresh));
        index_[target] = element;
    }
    for (const Entry& entry : element->entries) {
        if (!entry.removed && entry.action.get() == action) return;
    }
    // A false `paused` does not resume: a target that is already paused stays so.
    if (paused) pausedTargets_.insert(target);
    // `walking_` becomes the fresh flag. An entry added during an update is passed over until the
    // sweep clears the flag, so its first step comes in the next update.
    element->entries.push_back(Entry{keep, false, walking_});
    action->startWithTarget(target);
    if (!walking_) sweep();
}

void ActionManager::removeAllActions() {
    for (auto& element : elements_) retireElement(element.get());
    pausedTargets_.clear();
    if (!walking_) sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    // The pause is dropped even when the target has no actions.
    pausedTargets_.erase(target);
    Element* element = find(target);
    if (!element) return;
    retireElement(element);
    if (!walking_) sweep();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& element : elements_) {
        if (element->removed) continue;
        for (std::size_t i = 0; i < element->entries.size(); ++i) {
            Entry& entry = element->entries[i];
            if (!entry.removed && entry.action.get() == action) {
                retire(entry);
                if (!walking_) sweep();
                // The loops cannot go on here, as the sweep may have erased the lists they walk.
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->entries.size(); ++i) {
        Entry& entry = element->entries[i];
        if (!entry.removed && entry.action->getTag() == tag) {
            retire(entry);
            if (!walking_) sweep();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (const Entry& entry : element->entries) {
        if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    // Actions of a paused target count too; only retired ones awaiting the sweep are left out.
    return static_cast<std::size_t>(
        std::count_if(element->entries.begin(), element->entries.end(), [](const Entry& e) { return !e.removed; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (target) pausedTargets_.insert(target);
}

void ActionManager::resumeTarget(const Node* target) { pausedTargets_.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return pausedTargets_.count(target) != 0; }

void ActionManager::update(float dt) {
    // A call from inside a step returns at once, since the outer walk is still using the lists.
    if (walking_) return;
    walking_ = true;
    // Indexes, not iterators: both lists may grow while an action steps.
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        Element* element = elements_[i].get();
        if (element->removed) continue;
        Node* node = element->weak.get();
        if (!node) {
            retireElement(element);
            continue;
        }
        // The protector: a callback that removes the node must still return into it.
        RefPtr<Node> keepNode(node);
        for (std::size_t j = 0; j < element->entries.size(); ++j) {
            // Asked before every action, because the previous step may have paused or cleared the
            // target.
            if (element->removed || pausedTargets_.count(element->target)) break;
            if (element->entries[j].removed || element->entries[j].fresh) continue;
            // A reference of its own keeps the action alive through its step, even if the entry
            // list grows and moves meanwhile.
            RefPtr<Action> keepAction = element->entries[j].action;
            keepAction->step(dt);
            // The step may have retired this entry, or added entries and moved the list.
            Entry& entry = element->entries[j];
            if (!entry.removed && keepAction->isDone()) retire(entry);
        }
    }
    walking_ = false;
    sweep();
}

void ActionManager::sweep() {
    // Dropping a last reference runs destructors, which may reach back into the manager, so
    // references are collected here instead of being dropped inside the loops.
    std::vector<RefPtr<Action>> released;
    std::vector<std::unique_ptr<Element>> emptied;
    for (auto& element : elements_) {
        auto& entries = element->entries;
        for (Entry& entry : entries) {
            entry.fresh = false;
            if (entry.removed) released.push_back(std::move(entry.action));
        }
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.removed; }),
                      entries.end());
        if (entries.empty()) {
            // A retired element has already left the index, and its target may have a new element
            // there by now; erasing again would lose that one.
            if (!element->removed) index_.erase(element->target);
            element->removed = true;
        }
    }
    for (auto& element : elements_) {
        // Moving out leaves a null pointer in the list, which the erase below removes.
        if (element->removed) emptied.push_back(std::move(element));
    }
    elements_.erase(std::remove(elements_.begin(), elements_.end(), nullptr), elements_.end());
    // `released` and `emptied` go here, after the lists are whole again.
}

}  // namespace stage
