#include "engine/actions/RepeatForever.h"

namespace stage {

namespace {
// Bounds the work of one huge frame on a very short round; the surplus time is dropped.
constexpr int kMaxRoundsPerStep = 100;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* repeat = new RepeatForever();
    repeat->inner_.reset(action);
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    auto* copy = new RepeatForever();
    copy->inner_.reset(inner_->clone());
    return finishClone(copy);
}

void RepeatForever::startWithTarget(Node* target) {
    if (isRunning()) inner_->stop();
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* node = getTarget();
    if (!node) return;
    const unsigned run = getRunNumber();
    inner_->step(dt);
    for (int rounds = 0; rounds < kMaxRoundsPerStep; ++rounds) {
        if (!isStillRun(run) || !inner_->isDone()) return;
        const float surplus = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(node);
        // A round of no length runs once per frame.
        if (inner_->getDuration() <= 0 || surplus <= 0) return;
        inner_->step(surplus);
    }
}

}  // namespace stage
