/*
 * Moves a container node inside a viewport in answer to drags, flings, animated offsets and
 * zooming. The container's position is the only record of the offset. A drag moves it directly,
 * and the release starts a deceleration, a glide back to a resting place or nothing. Both timed
 * motions share one timer key, and stopScrolling() ends either of them. Delegates are told in the
 * middle of these steps and may move the content or drop the view, so the steps keep a reference
 * to the view and deceleration checks motionSerial_ before it goes on.
 */
#include "engine/nodes/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace stage {

namespace {

const char* const kMotionKey = "__scrollMotion";
// Speed kept per 1/60 s after release, and the extra braking beyond an edge.
constexpr float kDecelerationPerFrame = 0.95f;
// Multiplied with the normal deceleration: beyond an edge the speed keeps 0.95 * 0.5 = 0.475 of
// itself per 1/60 s.
constexpr float kOutOfRangeBrakePerFrame = 0.5f;
// Below this (points per 1/60 s) the content stops.
constexpr float kStopSpeed = 0.5f;
// A release later than this after the last move does not fling.
constexpr double kFlingWindow = 0.1;

bool nearlyEqual(float a, float b) { return std::fabs(a - b) < 0.01f; }

}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

// initWithViewSize() is virtual, so a subclass that overrides it is also set up through this path.
bool ScrollView::init() { return initWithViewSize(Director::getInstance()->getWinSize(), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // Names Layer's version directly, because this class's init() calls back into this method.
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    installContainer(container ? container : Node::create());
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

// -- Geometry -----------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) { setContentSize(size); }

void ScrollView::installContainer(Node* container) {
    if (!container || container == container_) return;
    // Offset and scale are read from the old container before it goes, so that the new one can
    // take them over.
    Point offset = getContentOffset();
    float scale = getZoomScale();
    // The new container may be held only by its present parent, or sit inside the old container.
    // This reference keeps it alive through both removals.
    RefPtr<Node> keep(container);
    if (container_) removeChild(container_, true);
    container->removeFromParent(false);
    container->setIgnoreAnchorPointForPosition(false);
    // With this anchor the container's position is its lower-left corner, which the offset
    // arithmetic relies on.
    container->setAnchorPoint(Point(0, 0));
    container->setScale(scale);
    container->setPosition(offset);
    // Must be set before addChild(), which sends any child other than container_ into container_.
    container_ = container;
    addChild(container);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (container_ && child != container_) {
        container_->addChild(child, zOrder, tag);
        return;
    }
    Node::addChild(child, zOrder, tag);
}

void ScrollView::setContainer(Node* container) {
    // Runs even when installContainer() then ignores a null or unchanged container.
    stopScrolling();
    installContainer(container);
}

void ScrollView::setContainerSize(const Size& size) {
    // The offset stays as it is, so after a change of size the content may lie out of range until
    // it is next moved or released.
    if (container_) container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const { return container_ ? container_->getContentSize() : Size(); }

Rect ScrollView::getViewRect() const {
    Rect rect = getWorldBoundingBox();
    // The walk goes on to the root, so nested views cut the rectangle in turn; ancestors that do
    // not clip are passed over.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* outer = dynamic_cast<ScrollView*>(p);
        if (outer && outer->isClippingToBounds()) rect = rect.intersection(outer->getWorldBoundingBox());
    }
    return rect;
}

Rect ScrollView::getFocusViewRect() const {
    Rect rect = getViewRect();
    if (focusFloor_ <= rect.getMinY()) return rect;
    const float top = rect.getMaxY();
    // For a view from 0 to 500 and a floor of 80 the result starts at 80 and is 420 high. A floor
    // above the view gives zero height at its top edge.
    rect.origin.y = std::min(focusFloor_, top);
    rect.size.height = top - rect.origin.y;
    return rect;
}

// -- Offset -------------------------------------------------------------------------------

Point ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Point(); }

Point ScrollView::minContainerOffset() const {
    Size view = getViewSize();
    Size content = getContainerSize();
    float sx = container_ ? container_->getScaleX() : 1.f;
    float sy = container_ ? container_->getScaleY() : 1.f;
    // A view 300 high over content 800 high gives -500, or -100 at scale 0.5. Content 200 high
    // gives 100, above the maximum of 0, which is how clampOffset() recognises content smaller
    // than the view.
    return Point(view.width - content.width * sx, view.height - content.height * sy);
}

Point ScrollView::clampOffset(const Point& offset) const {
    // std::clamp needs its bounds in order, so small content is handled apart. Content 200 high in
    // a view of 300 gets y = 100, which puts its top at 300.
    Point lo = minContainerOffset(), hi = maxContainerOffset();
    Point p = offset;
    p.x = lo.x <= hi.x ? std::clamp(p.x, lo.x, hi.x) : hi.x;  // narrow content: left edge
    p.y = lo.y <= hi.y ? std::clamp(p.y, lo.y, hi.y) : lo.y;  // short content: top edge
    return p;
}

void ScrollView::placeContainer(const Point& offset) {
    if (container_) container_->setPosition(offset);
}

void ScrollView::moveContainer(const Point& offset) {
    if (!container_ || container_->getPosition() == offset) return;
    container_->setPosition(offset);
    // The report comes last because the delegate may release the view. Callers that use the view
    // afterwards hold their own reference.
    didScroll();
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    Point target = bounceable_ ? offset : clampOffset(offset);
    // Returns before stopScrolling(), so setting the offset the content already has leaves a
    // running motion alone.
    if (target == getContentOffset()) return;
    stopScrolling();
    moveContainer(target);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    Point target = bounceable_ ? offset : clampOffset(offset);
    // Moves at once, which also keeps a zero duration out of the division in glideStep().
    if (seconds <= 0) {
        stopScrolling();
        moveContainer(target);
        return;
    }
    startGlide(target, seconds);
}

// -- Zoom ---------------------------------------------------------------------------------

float ScrollView::getZoomScale() const { return container_ ? container_->getScale() : 1.f; }

void ScrollView::setZoomScale(float scale) {
    if (!container_) return;
    // The limits are set separately and may be in either order, so they are sorted for std::clamp.
    // With both at their default of 1 the zoom is fixed.
    scale = std::clamp(scale, std::min(minScale_, maxScale_), std::max(minScale_, maxScale_));
    float old = getZoomScale();
    if (scale == old || old <= 0) return;
    stopScrolling();
    // Keep the point of the content at the centre of the view where it is.
    Size view = getViewSize();
    // In a view 300 wide with offset -50 and scale 1, the centre 150 shows content point 200. At
    // scale 2 the offset becomes 150 - 400 = -250, and point 200 is still at the centre.
    Point centre(view.width / 2, view.height / 2);
    Point offset = getContentOffset();
    Point inContent = (centre - offset) * (1.f / old);
    // Set before clampOffset(), whose range depends on the container's scale.
    container_->setScale(scale);
    Point target = centre - inContent * scale;
    if (!bounceable_) target = clampOffset(target);
    // Placed directly and not through moveContainer(), so that the scroll is reported once even if
    // the offset happens to be unchanged.
    container_->setPosition(target);
    RefPtr<ScrollView> protector(this);
    didScroll();
    didZoom();
}

// -- Motion -------------------------------------------------------------------------------

bool ScrollView::isScrolling() const { return isScheduled(kMotionKey); }

void ScrollView::stopScrolling() {
    // Raised even when nothing is running, so a step that is reporting a scroll can tell that
    // someone intervened.
    ++motionSerial_;
    if (isScheduled(kMotionKey)) unschedule(kMotionKey);
    velocity_ = Point();
}

void ScrollView::startDeceleration() {
    ++motionSerial_;
    schedule([this](float dt) { decelerationStep(dt); }, 0.f, kMotionKey);
}

void ScrollView::decelerationStep(float dt) {
    if (dragging_) {
        stopScrolling();
        return;
    }
    // Scales the step to the time passed: at dt = 1/30 s this is 2, so a speed of 10 moves the
    // content 20 points and falls to 10 * 0.95^2 = 9.025.
    float frames = std::max(dt * 60.f, 0.f);
    Point offset = getContentOffset() + velocity_ * frames;
    if (!bounceable_) {
        Point clamped = clampOffset(offset);
        // Hitting an edge ends the motion along that axis.
        if (clamped.x != offset.x) velocity_.x = 0;
        if (clamped.y != offset.y) velocity_.y = 0;
        offset = clamped;
    }
    // Taken before the report, since a delegate that stops or starts a motion changes
    // motionSerial_. Going on would then overwrite the new state.
    unsigned serial = motionSerial_;
    RefPtr<ScrollView> protector(this);
    moveContainer(offset);
    if (serial != motionSerial_) return;  // the delegate moved or stopped the content

    float keep = std::pow(kDecelerationPerFrame, frames);
    if (clampOffset(offset) != offset) keep *= std::pow(kOutOfRangeBrakePerFrame, frames);
    velocity_ = velocity_ * keep;
    if (velocity_.length() < kStopSpeed) {
        // Stopped before relocate(), which starts no glide, and so stops nothing itself, when the
        // content is already at rest.
        stopScrolling();
        relocate();
    }
}

void ScrollView::startGlide(const Point& to, float seconds) {
    stopScrolling();
    glideFrom_ = getContentOffset();
    glideTo_ = to;
    glideElapsed_ = 0;
    // Greater than zero from both callers: setContentOffsetInDuration() filters out the rest and
    // relocate() passes a constant.
    glideDuration_ = seconds;
    if (glideFrom_ == glideTo_) return;
    schedule([this](float dt) { glideStep(dt); }, 0.f, kMotionKey);
}

void ScrollView::glideStep(float dt) {
    glideElapsed_ += dt;
    float t = std::min(1.f, glideElapsed_ / glideDuration_);
    float eased = 1.f - (1.f - t) * (1.f - t);  // ease out
    // Halfway through the time, eased is 0.75, so a glide from 0 to -100 is at -75. The last step
    // takes the target itself, free of rounding.
    Point offset = t >= 1.f ? glideTo_ : glideFrom_ + (glideTo_ - glideFrom_) * eased;
    RefPtr<ScrollView> protector(this);
    // Stopped before the last report, so the delegate sees the view at rest and a glide it starts
    // there is not cancelled.
    if (t >= 1.f) stopScrolling();
    moveContainer(offset);
}

namespace {

// The step of `step` from `anchor` nearest to `value` that lies in [lo, hi].
float snapAxis(float value, float anchor, float lo, float hi, float step) {
    if (lo > hi) return value;  // content smaller than the view: already against its edge
    // With anchor and lo at -670, hi at 0 and step 100, a value of -300 is 3.7 steps along and
    // snaps to -270. A value of -10 rounds to 30, beyond hi, and is brought back to -70.
    float snapped = anchor + std::round((value - anchor) / step) * step;
    // Tolerates rounding errors, so a step that lands a hair past a limit is not moved a whole
    // step away; the final clamp removes the excess.
    const float slack = step * 1e-4f;
    while (snapped < lo - slack) snapped += step;
    while (snapped > hi + slack) snapped -= step;
    return std::clamp(snapped, lo, hi);
}

}  // namespace

Point ScrollView::restingOffset(const Point& offset) const {
    // Clamped first, so an axis that does not snap still ends in range.
    Point target = clampOffset(offset);
    if (snapInterval_ <= 0) return target;
    Point lo = minContainerOffset(), hi = maxContainerOffset();
    // Steps run from the content's left edge (offset x 0) and its top edge (offset y at
    // the minimum), the edges a strip and a list are read from.
    if (direction_ != Direction::Vertical) target.x = snapAxis(target.x, hi.x, lo.x, hi.x, snapInterval_);
    if (direction_ != Direction::Horizontal) target.y = snapAxis(target.y, lo.y, lo.y, hi.y, snapInterval_);
    return target;
}

void ScrollView::relocate() {
    Point offset = getContentOffset();
    Point target = restingOffset(offset);
    // A difference under 0.01 point on both axes is corrected at once, without a glide nobody
    // could see.
    if (nearlyEqual(target.x, offset.x) && nearlyEqual(target.y, offset.y)) {
        if (target != offset) moveContainer(target);
        return;
    }
    startGlide(target, kBounceDuration);
}

// -- Touches ------------------------------------------------------------------------------

Point ScrollView::maskToDirection(const Point& delta) const {
    // With Direction::None a touch is still taken and tracked, but it moves nothing.
    switch (direction_) {
        case Direction::Horizontal: return Point(delta.x, 0);
        case Direction::Vertical: return Point(0, delta.y);
        case Direction::Both: return delta;
        case Direction::None: break;
    }
    return Point();
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // While one touch is tracked, a second finger is refused.
    if (!touch || touchId_ != -1 || !isRunning() || !isVisibleInTree() || !container_) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // Must be read before stopScrolling(), which ends the motion it asks about.
    touchStoppedMotion_ = isScrolling();
    stopScrolling();
    touchId_ = touch->getID();
    dragging_ = true;
    touchMoved_ = false;
    touchStartWorld_ = touch->getLocation();
    lastMoveTime_ = Director::getInstance()->getAppTime();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || touch->getID() != touchId_) return;
    bool crossing = false;
    if (!touchMoved_) {
        if (touch->getLocation().distance(touchStartWorld_) < kMoveThreshold) return;
        touchMoved_ = true;
        crossing = true;
    }
    // The move that turns a tap into a drag takes the whole way from where the touch
    // began, so the content stays under the finger.
    Point previous = crossing ? touchStartWorld_ : touch->getPreviousLocation();
    // Both points are converted before subtracting, so the movement is in the view's own units
    // even if an ancestor is scaled.
    Point delta = maskToDirection(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(previous));
    // Stored before the test for an empty movement: a last move across the scroll direction leaves
    // zero speed, and the release does not fling.
    velocity_ = delta;
    lastMoveTime_ = Director::getInstance()->getAppTime();
    if (delta == Point()) return;
    Point offset = getContentOffset() + delta;
    if (!bounceable_) offset = clampOffset(offset);
    RefPtr<ScrollView> protector(this);
    moveContainer(offset);
}

void ScrollView::endTouch(bool allowFling) {
    touchId_ = -1;
    // Cleared before any deceleration starts, because decelerationStep() stops itself while a drag
    // is on.
    dragging_ = false;
    if (!isRunning()) return;
    double since = Director::getInstance()->getAppTime() - lastMoveTime_;
    // A release 0.05 s after a move of 8 points flings; after 0.2 s the finger counts as resting,
    // and the content settles instead.
    if (allowFling && touchMoved_ && since <= kFlingWindow && velocity_.length() >= kStopSpeed) {
        startDeceleration();
    } else if (!touchMoved_ && !touchStoppedMotion_ && !relocatesAfterTap_) {
        velocity_ = Point();
    } else {
        velocity_ = Point();
        relocate();
    }
}

bool ScrollView::isTrackingTouch(const Touch* touch) const { return touch && touch->getID() == touchId_; }

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || touch->getID() != touchId_) return;
    endTouch(true);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || touch->getID() != touchId_) return;
    // A cancelled touch does not fling, but the content may still settle as after a release.
    endTouch(false);
}

void ScrollView::onExit() {
    // The end of the touch may not arrive once the view has left the scene, and an id left here
    // would make onTouchBegan() refuse later touches.
    touchId_ = -1;
    dragging_ = false;
    Layer::onExit();
}

// -- Reports ------------------------------------------------------------------------------

void ScrollView::didScroll() {
    if (ScrollViewDelegate* d = delegate_.get()) {
        // Keeps an engine object alive through the call, in case the callback drops the last other
        // reference to it.
        RefPtr<Ref> hold = delegate_.hold();
        d->scrollViewDidScroll(this);
    }
}

void ScrollView::didZoom() {
    if (ScrollViewDelegate* d = delegate_.get()) {
        RefPtr<Ref> hold = delegate_.hold();
        d->scrollViewDidZoom(this);
    }
}

}  // namespace stage
