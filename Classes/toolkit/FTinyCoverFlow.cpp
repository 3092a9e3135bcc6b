/*
 * Keeps one slot per item and fills those within two of the focus with nodes from the data source;
 * RefreshDisplay derives each node's place, scale and order from its distance to the focus. Up and
 * Down fetch the node about to grow in, start the actions, then shift the focus and drop what fell
 * outside the window. A step ends through ActionCallback, and stepSerial_ makes the end call of an
 * abandoned step do nothing. Data source and delegate calls can re-enter the view, so links and
 * slots are checked again after them.
 */
#include "Classes/toolkit/FTinyCoverFlow.h"

#include "Classes/toolkit/FClipRect.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace {

// Scale of the outer two items: there, but too small to see, so they can grow in.
constexpr float kHiddenScale = 0.001f;
// The view's own action that ends a step whose moving item has no node.
constexpr int kStepEndTag = 0x7C0F;

}  // namespace

FTinyCoverFlow* FTinyCoverFlow::create(const stage::Size& size, FTinyCoverFlowDataSourceDelegate* sourceAndDelegate) {
    auto* view = new FTinyCoverFlow();
    return stage::autoreleasedOrNull(view, view->initWithSize(size, sourceAndDelegate));
}

bool FTinyCoverFlow::initWithSize(const stage::Size& size, FTinyCoverFlowDataSourceDelegate* sourceAndDelegate) {
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setContentSize(size);
    delegate_.reset(sourceAndDelegate);
    // Comes after the size and the delegate, because a data source that is not null loads and
    // places its items at once.
    setDataSource(sourceAndDelegate);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(0);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// -- Links and loading --------------------------------------------------------------------

void FTinyCoverFlow::setDataSource(FTinyCoverFlowDataSource* source) {
    dataSource_.reset(source);
    // Null only unlinks the source; the nodes already shown stay.
    if (source) reloadData();
}

void FTinyCoverFlow::reloadData() {
    FTinyCoverFlowDataSource* source = dataSource_.get();
    if (!source) return;
    stage::RefPtr<FTinyCoverFlow> protector(this);
    // Must precede the removal below: while a step runs, removing its carrier node would finish
    // that step through ActionCallback.
    cancelStep();
    focus_ = 0;
    // Nodes beyond a shrunken count are let go of (and reported) like the others.
    removeAllNodes();
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();
    // Removing nodes calls the delegate, which may have changed or cleared the data source, so the
    // link is read again; without a source the count becomes 0.
    source = dataSource_.get();
    items_.assign(source ? source->FTCFDataSourceNodeCount(this) : 0, nullptr);
    updateNode();
}

// -- Items --------------------------------------------------------------------------------

stage::Node* FTinyCoverFlow::nodeAt(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return nullptr;
    return items_[static_cast<std::size_t>(index)].get();
}

stage::Node* FTinyCoverFlow::getNodeAtIndex(unsigned index) const { return nodeAt(static_cast<long>(index)); }

stage::Node* FTinyCoverFlow::getFocusNode(unsigned index) const {
    if (index >= items_.size()) return nullptr;
    return nodeAt(static_cast<long>(focus_));
}

void FTinyCoverFlow::setFocus(unsigned index) {
    if (index >= items_.size()) return;
    stage::RefPtr<FTinyCoverFlow> protector(this);
    cancelStep();
    removeAllNodes();
    focus_ = index;
    updateNode();
}

void FTinyCoverFlow::removeSlot(std::size_t index) {
    if (index >= items_.size() || !items_[index]) return;
    // This reference keeps the node alive through the delegate call and the removal, even if the
    // slot is emptied meanwhile.
    stage::RefPtr<stage::Node> node = items_[index];
    if (FTinyCoverFlowDelegate* d = delegate_.get()) {
        stage::RefPtr<stage::Ref> hold = delegate_.hold();
        d->FTCFDelegateNodeWillRemove(this, node.get(), static_cast<unsigned>(index));
    }
    if (node->getParent() == this) removeChild(node.get(), true);
    // The delegate may have reloaded the view, so the slot is emptied only while it still holds
    // this node.
    if (index < items_.size() && items_[index] == node) items_[index].reset();
    // The node carrying a step end took it along: end the step here instead.
    if (animating_ && stepCarrier_.get() == node.get()) ActionCallback();
}

void FTinyCoverFlow::removeAllNodes() {
    for (std::size_t i = 0; i < items_.size(); ++i) removeSlot(i);
}

void FTinyCoverFlow::dropOutsideWindow() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Both values are made signed before subtracting: item 2 at focus 3 must give -1 and stay,
        // while unsigned arithmetic would wrap to a huge distance.
        long distance = static_cast<long>(i) - static_cast<long>(focus_);
        if (distance < -2 || distance > 2) removeSlot(i);
    }
}

void FTinyCoverFlow::updateNodeIndex(int index) {
    FTinyCoverFlowDataSource* source = dataSource_.get();
    long distance = static_cast<long>(index) - static_cast<long>(focus_);
    if (!source || index < 0 || static_cast<std::size_t>(index) >= items_.size() || distance < -2 || distance > 2) {
        return;
    }
    stage::RefPtr<FTinyCoverFlow> protector(this);
    auto slot = static_cast<std::size_t>(index);
    // The old node goes before the new one is requested. The delegate hears of it here, so the
    // data source link is read again below.
    removeSlot(slot);
    source = dataSource_.get();
    if (!source) return;
    stage::RefPtr<stage::Ref> hold = dataSource_.hold();
    stage::RefPtr<stage::Node> node(source->FTCFDataSourceNodeAtIndex(this, static_cast<unsigned>(index)));
    // The data source may have reloaded the view meanwhile.
    if (node && slot < items_.size() && !items_[slot]) {
        // A node has one parent at a time, so one still attached elsewhere is detached before it
        // is added here.
        if (node->getParent()) node->removeFromParent(false);
        items_[slot] = node;
        addChild(node.get());
    }
    RefreshDisplay();
}

void FTinyCoverFlow::updateNode() {
    stage::RefPtr<FTinyCoverFlow> protector(this);
    const int focus = static_cast<int>(focus_);
    // Indices outside the items are ignored by updateNodeIndex: at focus 0 the loop asks for -2 to
    // 2 and only 0 to 2 can load.
    for (int i = focus - 2; i <= focus + 2; ++i) updateNodeIndex(i);
}

// -- Display ------------------------------------------------------------------------------

void FTinyCoverFlow::setContentSize(const stage::Size& size) {
    Layer::setContentSize(size);
    RefreshDisplay();
}

void FTinyCoverFlow::RefreshDisplay() {
    const stage::Size& size = getContentSize();
    const float w = size.width, h = size.height;
    posFocus_ = stage::Point(w / 2, h / 2);
    // With width 400 and the default offset 0.4, the sides lie 160 from the middle, at x = 40 and
    // x = 360.
    posPrev_ = stage::Point(w / 2 - w * sideOffset_, h / 2);
    posNext_ = stage::Point(w / 2 + w * sideOffset_, h / 2);
    const int z = getLocalZOrder();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        stage::Node* node = items_[i].get();
        if (!node) continue;
        node->setScale(sideScale_);
        auto place = [&](const stage::Point& at, int above) {
            node->setPosition(at);
            // Nearer items get the higher order, so the focused one is drawn over its neighbours
            // and those over the hidden outer pair.
            if (node->getParent() == this) reorderChild(node, z + above);
            node->setVisible(true);
        };
        switch (static_cast<long>(i) - static_cast<long>(focus_)) {
            case -2:
                place(posPrev_, 1);
                node->setScale(kHiddenScale);
                break;
            case 2:
                place(posNext_, 1);
                node->setScale(kHiddenScale);
                break;
            case -1: place(posPrev_, 2); break;
            case 1: place(posNext_, 2); break;
            case 0:
                place(posFocus_, 3);
                node->setScale(1);
                break;
            default: node->setVisible(false); break;
        }
    }
}

// -- Steps --------------------------------------------------------------------------------

stage::FiniteTimeAction* FTinyCoverFlow::stepEnd() {
    // The view is held weakly, so a pending end call neither keeps it alive nor uses it after it
    // is gone.
    stage::WeakRef<FTinyCoverFlow> self(this);
    // Copied when the action is made, so a step must raise stepSerial_ before it calls this.
    unsigned serial = stepSerial_;
    return stage::CallFunc::create([self, serial] {
        FTinyCoverFlow* view = self.get();
        if (view && view->animating_ && view->stepSerial_ == serial) view->ActionCallback();
    });
}

void FTinyCoverFlow::carryStepEnd(stage::Node* carrier) {
    stepCarrier_.reset(carrier);
    if (carrier) return;
    stage::Action* end = stage::Sequence::create({stage::DelayTime::create(duration_), stepEnd()});
    end->setTag(kStepEndTag);
    runAction(end);
}

void FTinyCoverFlow::ActionCallback() {
    stepCarrier_.reset();
    // Sets the exact end values for the new focus, whatever the actions had reached.
    RefreshDisplay();
    animating_ = false;
}

void FTinyCoverFlow::cancelStep() {
    if (!animating_) return;
    // End calls sitting in item nodes' actions are not stopped here; the changed number makes them
    // do nothing.
    ++stepSerial_;
    stepCarrier_.reset();
    stopActionByTag(kStepEndTag);
    animating_ = false;
}

void FTinyCoverFlow::Down() {
    if (animating_ || focus_ + 1 >= items_.size()) return;
    stage::RefPtr<FTinyCoverFlow> protector(this);
    // Set before the data source is called, so a nested Up or Down is refused and a nested reload
    // shows up as the flag being cleared.
    animating_ = true;
    ++stepSerial_;
    // The refresh in this call puts the new node at the right side at hidden scale, where its
    // growth starts. Past the last item it does nothing.
    updateNodeIndex(static_cast<int>(focus_) + 2);
    if (!animating_) return;  // the data source reloaded the view meanwhile
    const long f = static_cast<long>(focus_);
    const float d = duration_;
    if (stage::Node* n = nodeAt(f - 1)) n->runAction(stage::ScaleTo::create(d, kHiddenScale));
    if (stage::Node* n = nodeAt(f)) {
        n->runAction(stage::MoveTo::create(d, posPrev_));
        n->runAction(stage::ScaleTo::create(d, sideScale_));
    }
    // From focus 2, item 3 moves into the middle and ends the step, item 2 goes left, 1 shrinks
    // away, 4 grows in and 0 is dropped.
    stage::Node* carrier = nodeAt(f + 1);
    if (carrier) {
        carrier->runAction(stage::Sequence::create({stage::MoveTo::create(d, posFocus_), stepEnd()}));
        carrier->runAction(stage::ScaleTo::create(d, 1.f));
    }
    if (stage::Node* n = nodeAt(f + 2)) n->runAction(stage::ScaleTo::create(d, sideScale_));
    carryStepEnd(carrier);
    // Moved only now, since the indices above count from the old focus. The carrier is the new
    // focus, so the drop below cannot remove it.
    focus_ += 1;
    dropOutsideWindow();
}

void FTinyCoverFlow::Up() {
    if (animating_ || focus_ == 0) return;
    stage::RefPtr<FTinyCoverFlow> protector(this);
    animating_ = true;
    ++stepSerial_;
    updateNodeIndex(static_cast<int>(focus_) - 2);
    if (!animating_) return;
    const long f = static_cast<long>(focus_);
    const float d = duration_;
    if (stage::Node* n = nodeAt(f - 2)) n->runAction(stage::ScaleTo::create(d, sideScale_));
    if (stage::Node* n = nodeAt(f - 1)) {
        n->runAction(stage::MoveTo::create(d, posFocus_));
        n->runAction(stage::ScaleTo::create(d, 1.f));
    }
    // Here the item leaving the middle ends the step. From focus 3, item 3 goes right, 2 moves to
    // the middle, 1 grows in, 4 shrinks and 5 is dropped.
    stage::Node* carrier = nodeAt(f);
    if (carrier) {
        carrier->runAction(stage::Sequence::create({stage::MoveTo::create(d, posNext_), stepEnd()}));
        carrier->runAction(stage::ScaleTo::create(d, sideScale_));
    }
    if (stage::Node* n = nodeAt(f + 1)) n->runAction(stage::ScaleTo::create(d, kHiddenScale));
    carryStepEnd(carrier);
    focus_ -= 1;
    dropOutsideWindow();
}

// -- Input and drawing --------------------------------------------------------------------

bool FTinyCoverFlow::onTouchBegan(stage::Touch*) { return isVisibleInTree(); }

void FTinyCoverFlow::onTouchMoved(stage::Touch* touch) {
    if (!touch || !isVisibleInTree()) return;
    // Measures a single move report, not the whole drag: two moves of 6 points do nothing, one of
    // 11 steps back.
    float dx = touch->getDelta().x;
    if (dx > kSwipeStep) Up();
    else if (dx < -kSwipeStep) Down();
}

bool FTinyCoverFlow::getClipRect(stage::Rect& worldRect) const {
    worldRect = FClipRect::OfNode(*this);
    return true;
}
