#pragma once
// A viewport onto a container node that the user drags.
//
// The scroll view's own content size is its viewport (view size); the container, its one
// structural child, is placed with its lower-left corner at the content offset, and its
// content size is the scrollable area. Offsets run from minContainerOffset() (the far
// end of the content in view) to maxContainerOffset() = (0, 0) (the container's origin at
// the view's origin). Content smaller than the view rests against the view's top-left.
//
// Touches: a targeted delegate at priority 0 that does not swallow, registered when the
// view enters the running scene. Not swallowing lets buttons inside the content (cells)
// and the screen's own layer see the same touch; a handler that must not see touches on
// the list (a modal box) uses a lower priority number and swallows, as usual. A parent
// layer that claims and swallows single touches at the same priority is asked first and
// hides them from the view: give the view a lower priority number in that case.
// Only touches that begin inside getViewRect() are taken, one at a time.
//
// Motion after release (deceleration, bounce back, animated offsets) steps once per
// frame on the view's own timer, in app time; it holds still while the view is off the
// running scene and ends with the view's clean-up.

#include <limits>

#include "engine/nodes/DelegateLink.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ScrollViewDelegate.h"

namespace stage {

class ScrollView : public Layer {
public:
    // The values are the engine's scroll direction numbers, stored as ints by widgets.
    enum class Direction : int { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

    // A window-sized view with its own empty container.
    static ScrollView* create();
    // `container` null: the view makes its own empty container.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // -- Geometry -----------------------------------------------------------------------
    void setViewSize(const Size& size);
    Size getViewSize() const { return getContentSize(); }
    // Replaces the container; the old one leaves with its children (cleaned up). The new
    // one is anchored at its lower-left corner and placed at the current offset.
    virtual void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    // Children added to a scroll view go into its container, so they scroll with it.
    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    // The scrollable area: the container's content size (unscaled).
    void setContainerSize(const Size& size);
    Size getContainerSize() const;
    // The viewport in world (design) coordinates, cut by the rectangles of enclosing
    // clipping scroll views: the rectangle the renderer clips to and touches must hit.
    Rect getViewRect() const;
    void setClippingToBounds(bool clipping) {
        if (clipping != clipping_) markDamaged();
        clipping_ = clipping;
    }
    bool isClippingToBounds() const { return clipping_; }
    // Content below the height `y` of the window (world design points) lies under a bar
    // drawn over the view: the keys' focus takes it as out of view and scrolls targets
    // above it. Minus infinity (the default): nothing covers the view.
    void setFocusFloor(float y) { focusFloor_ = y; }
    float getFocusFloor() const { return focusFloor_; }
    // The part of getViewRect() the focus counts as in view.
    Rect getFocusViewRect() const;

    // -- Offset -------------------------------------------------------------------------
    // The container's position. Without bounce the offset is clamped into range; with
    // bounce it is taken as given (the content may rest beyond its edges until the next
    // release). `animated` glides there over a short time. Setting the offset stops any
    // motion already running.
    void setContentOffset(const Point& offset, bool animated = false);
    void setContentOffsetInDuration(const Point& offset, float seconds);
    Point getContentOffset() const;
    // (viewW - containerW * scaleX, viewH - containerH * scaleY).
    Point minContainerOffset() const;
    Point maxContainerOffset() const { return Point(0, 0); }
    // The nearest offset inside the range; on an axis where the content is smaller than
    // the view, the one that puts the content against the top or left edge.
    Point clampOffset(const Point& offset) const;

    // -- Zoom ---------------------------------------------------------------------------
    // Scales the container about the centre of the view, within [min, max] scale.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }

    // -- Behaviour ----------------------------------------------------------------------
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    // Whether a tap (a touch that did not move) brings content resting beyond an edge back
    // into range, as any release does by default. Off, only a drag or a fling does, so an
    // offset set on purpose beyond an edge survives taps on the content; a tap that catches
    // a running motion still lets the content settle.
    void setRelocatesAfterTap(bool relocates) { relocatesAfterTap_ = relocates; }
    bool relocatesAfterTap() const { return relocatesAfterTap_; }
    // After a release the content comes to rest on whole steps of `interval` points from
    // its top-left edge (rows of a list, cells of a strip), within range; 0 (the default)
    // lets it rest anywhere.
    void setSnapInterval(float interval) { snapInterval_ = interval; }
    float getSnapInterval() const { return snapInterval_; }
    // Where a release would leave content now at `offset`: in range, and on a snap step.
    Point restingOffset(const Point& offset) const;
    // A touch taken by the view is down.
    bool isDragging() const { return dragging_; }
    // The current or last touch moved far enough to count as a drag rather than a tap;
    // cleared when the next touch begins, so handlers of the release can still read it.
    bool isTouchMoved() const { return touchMoved_; }
    // Deceleration, a bounce back or an animated offset is running.
    bool isScrolling() const;
    void stopScrolling();

    // -- Delegate -----------------------------------------------------------------------
    // Not owned; held weakly when it is an engine object (see DelegateLink).
    void setDelegate(ScrollViewDelegate* delegate) { delegate_.reset(delegate); }
    ScrollViewDelegate* getDelegate() const { return delegate_.get(); }

    // -- Touches and life ---------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    // Drags shorter than this (design points) are taps.
    static constexpr float kMoveThreshold = 10.f;
    // Seconds of the bounce back and of animated offsets.
    static constexpr float kBounceDuration = 0.15f;

protected:
    ScrollView();
    ~ScrollView() override;

    // After every change of the offset or zoom; tells the delegate. Subclasses that
    // follow the offset (tables) override and call up.
    virtual void didScroll();
    virtual void didZoom();
    // Moves the container without telling anyone, for subclasses that adjust the offset
    // after a change of their content.
    void placeContainer(const Point& offset);
    // The touch is the one this view took.
    bool isTrackingTouch(const Touch* touch) const;

private:
    void installContainer(Node* container);
    // Moves the container and reports the scroll when the offset changed.
    void moveContainer(const Point& offset);
    void startDeceleration();
    void decelerationStep(float dt);
    void startGlide(const Point& to, float seconds);
    void glideStep(float dt);
    // After a release: back into range, gliding, when the content rests beyond an edge.
    void relocate();
    void endTouch(bool allowFling);
    Point maskToDirection(const Point& delta) const;

    Node* container_ = nullptr;  // a child, retained by the tree
    DelegateLink<ScrollViewDelegate> delegate_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    bool relocatesAfterTap_ = true;
    float snapInterval_ = 0;
    bool clipping_ = true;
    float focusFloor_ = -std::numeric_limits<float>::infinity();
    float minScale_ = 1.f, maxScale_ = 1.f;

    int touchId_ = -1;  // the touch being tracked, -1 none
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool touchStoppedMotion_ = false;  // the current touch caught the content moving
    Point touchStartWorld_;
    Point velocity_;          // points per 1/60 s, from the last move
    double lastMoveTime_ = 0;  // app time of the last move

    Point glideFrom_, glideTo_;
    float glideElapsed_ = 0, glideDuration_ = 0;
    unsigned motionSerial_ = 0;  // changes whenever a motion starts or stops
};

}  // namespace stage
