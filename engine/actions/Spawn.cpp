/*
 * Drives several actions from one progress value: update turns t into elapsed seconds and rescales
 * those to each part's own length. finished_ marks the parts that need no stop, so both a restart
 * and an early stop reach just the parts still running. startWithTarget has to come before update,
 * which passes over parts marked finished.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace stage {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* action = new Spawn();
    action->initWithParts(parts);
    action->autorelease();
    return action;
}

bool Spawn::initWithParts(const std::vector<FiniteTimeAction*>& parts) {
    parts_.clear();
    float longest = 0;
    for (FiniteTimeAction* part : parts) {
        if (!part) continue;
        longest = std::max(longest, part->getDuration());
        parts_.emplace_back(part);
    }
    // All parts count as finished until started, so an early stop doesn't reach them.
    finished_.assign(parts_.size(), true);
    return initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) copies.push_back(part->clone());
    auto* copy = new Spawn();
    copy->initWithParts(copies);
    return finishClone(copy);
}

void Spawn::stopUnfinished() {
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (!finished_[i]) parts_[i]->stop();
        finished_[i] = true;
    }
}

void Spawn::startWithTarget(Node* target) {
    stopUnfinished();
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        parts_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::stop() {
    stopUnfinished();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!getTarget()) return;
    const unsigned run = getRunNumber();
    const float now = t * getDuration();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        const float length = part->getDuration();
        // With parts of 1 s and 3 s, t = 0.5 gives now = 1.5: the first gets 1 and is stopped, the
        // second gets 0.5.
        const bool finished = t >= 1.f || now + kTimeSlack >= length;
        float local = 1.f;
        if (!finished && length > 0) local = std::clamp(now / length, 0.f, 1.f);
        part->update(local);
        // The part's update may have ended or restarted this run, so the remaining parts must be
        // left alone.
        if (!isStillRun(run)) return;
        if (finished) {
            part->stop();
            finished_[i] = true;
        }
    }
}

}  // namespace stage
