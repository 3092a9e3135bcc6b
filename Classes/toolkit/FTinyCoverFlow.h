#pragma once
// A carousel: one focused item in the middle, its neighbours smaller at the sides. A
// horizontal swipe moves one step with a short animation; item nodes are made lazily by
// the data source, at most five around the focus (the outer two shrunk to nothing, so
// they can grow in), and dropped when they leave that window. Drawing is clipped to the
// view's rectangle.
//
// The view honours its anchor point. It claims every touch while visible without
// swallowing it: a step of more than 10 points to the right goes back one item (Up), to
// the left forward one (Down); a step is refused while the last one is animating.
// The data source and the delegate are not owned; they are held weakly when they are
// engine objects.

#include <vector>

#include "Classes/toolkit/FTinyCoverFlowDataSource.h"
#include "Classes/toolkit/FTinyCoverFlowDataSourceDelegate.h"
#include "Classes/toolkit/FTinyCoverFlowDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/DelegateLink.h"
#include "engine/nodes/Layer.h"
#include "engine/render/ClipSource.h"

namespace stage {
class FiniteTimeAction;
}

class FTinyCoverFlow : public stage::Layer, public stage::ClipSource {
public:
    // A step of a touch beyond this many points (either way) is a swipe.
    static constexpr float kSwipeStep = 10.f;

    // A view of content size `size`, its data source and delegate both `sourceAndDelegate`
    // (may be null), touch input on.
    static FTinyCoverFlow* create(const stage::Size& size, FTinyCoverFlowDataSourceDelegate* sourceAndDelegate);
    bool initWithSize(const stage::Size& size, FTinyCoverFlowDataSourceDelegate* sourceAndDelegate);

    // -- Links ----------------------------------------------------------------------------
    // A data source (not null) is loaded at once.
    void setDataSource(FTinyCoverFlowDataSource* source);
    FTinyCoverFlowDataSource* getDataSource() const { return dataSource_.get(); }
    void setDelegate(FTinyCoverFlowDelegate* delegate) { delegate_.reset(delegate); }
    FTinyCoverFlowDelegate* getDelegate() const { return delegate_.get(); }
    // Drops every node, reads the item count again and shows item 0 in the middle. A step
    // still animating is abandoned.
    void reloadData();

    // -- Items ----------------------------------------------------------------------------
    // The item count read at the last reload.
    unsigned getNodeCount() const { return static_cast<unsigned>(items_.size()); }
    unsigned getFocus() const { return focus_; }
    // Shows item `index` in the middle, with fresh nodes; ignored beyond the items.
    void setFocus(unsigned index);
    // The focused node, when `index` is below the item count; else null.
    stage::Node* getFocusNode(unsigned index) const;
    // The node of item `index`, or null outside the window around the focus.
    stage::Node* getNodeAtIndex(unsigned index) const;
    // Asks the data source again for item `index` when it is within two of the focus.
    void updateNodeIndex(int index);
    // updateNodeIndex for focus - 2 to focus + 2.
    void updateNode();

    // -- Steps ----------------------------------------------------------------------------
    // One item back / forward, animated; refused at either end and while animating.
    void Up();
    void Down();
    bool isAnimating() const { return animating_; }
    // The end of a step: every node placed exactly, and the next step allowed.
    void ActionCallback();

    // -- Look -----------------------------------------------------------------------------
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setSideScale(float scale) { sideScale_ = scale; }
    float getSideScale() const { return sideScale_; }
    // The neighbours' distance from the middle, as a fraction of the width.
    void setSideOffset(float fraction) { sideOffset_ = fraction; }
    float getSideOffset() const { return sideOffset_; }
    const stage::Point& getPosPrev() const { return posPrev_; }
    const stage::Point& getPosFocus() const { return posFocus_; }
    const stage::Point& getPosNext() const { return posNext_; }
    // Places, scales, orders and shows every node for the current focus.
    void RefreshDisplay();
    void setContentSize(const stage::Size& size) override;

    // -- Input and drawing ----------------------------------------------------------------
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    bool getClipRect(stage::Rect& worldRect) const override;

protected:
    FTinyCoverFlow() = default;

private:
    stage::Node* nodeAt(long index) const;
    // Reports the node of item `index` to the delegate, removes it and empties its slot.
    void removeSlot(std::size_t index);
    void removeAllNodes();
    // Drops the nodes more than two items away from the focus.
    void dropOutsideWindow();
    void cancelStep();
    // The call that ends the step now starting; it does nothing once the step is over.
    stage::FiniteTimeAction* stepEnd();
    // The item moving into (or out of) the middle ends the step with its move; without a
    // node for it, the view itself ends the step after the same time.
    void carryStepEnd(stage::Node* carrier);

    unsigned focus_ = 0;
    std::vector<stage::RefPtr<stage::Node>> items_;  // the nodes are also children
    stage::Point posPrev_, posFocus_, posNext_;
    bool animating_ = false;
    float duration_ = 0.5f;
    float sideScale_ = 0.7f;
    float sideOffset_ = 0.4f;
    stage::DelegateLink<FTinyCoverFlowDataSource> dataSource_;
    stage::DelegateLink<FTinyCoverFlowDelegate> delegate_;

    // The running step: its number (a step end of an abandoned step does nothing) and the
    // node whose action ends it.
    unsigned stepSerial_ = 0;
    stage::WeakRef<stage::Node> stepCarrier_;
};
