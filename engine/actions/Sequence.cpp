/*
 * Plays parts one after another by turning overall progress into a time and finding the part it
 * falls in. A part is started only when reached, so it sees the node as earlier parts left it, and
 * is stopped before the next one starts.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace stage {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts) {
    return create(std::vector<FiniteTimeAction*>(parts));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& parts) {
    auto* action = new Sequence();
    action->initWithParts(parts);
    action->autorelease();
    return action;
}

bool Sequence::initWithParts(const std::vector<FiniteTimeAction*>& parts) {
    parts_.clear();
    ends_.clear();
    float total = 0;
    for (FiniteTimeAction* part : parts) {
        // Null parts are skipped. Lengths 1, 0 and 2 give the ends 1, 1 and 3.
        if (!part) continue;
        total += part->getDuration();
        parts_.emplace_back(part);
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(parts_.size());
    for (const auto& part : parts_) copies.push_back(part->clone());
    auto* copy = new Sequence();
    copy->initWithParts(copies);
    return finishClone(copy);
}

void Sequence::startWithTarget(Node* target) {
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* node = getTarget();
    if (!node) return;
    const unsigned run = getRunNumber();
    const float now = t * getDuration();
    // With those lengths, t = 0.5 is second 1.5: the first two parts finish in this call and the
    // third gets (1.5 - 1) / 2 = 0.25.
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(node);
            currentStarted_ = true;
        }
        const float length = part->getDuration();
        const float begin = ends_[current_] - length;
        // At t = 1 every remaining part is finished, whatever the rounding in the summed ends.
        const bool finished = t >= 1.f || now + kTimeSlack >= ends_[current_];
        float local = 1.f;
        if (!finished && length > 0) local = std::clamp((now - begin) / length, 0.f, 1.f);
        part->update(local);
        // The part may have stopped or restarted this sequence, so its position must not be
        // advanced.
        if (!isStillRun(run)) return;
        if (!finished) return;
        part->stop();
        currentStarted_ = false;
        ++current_;
    }
}

}  // namespace stage
