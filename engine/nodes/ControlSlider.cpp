/*
 * Maps a number between two limits to the horizontal position of a thumb, and a touch position
 * back to a number. setValue, both limit setters and the touch handlers go through changeValue,
 * which clamps, stores, lays out the parts and then reports. needsLayout derives the picture from
 * the content size and getFraction, so it can be run again at any time. touchId_ marks the one
 * tracked touch; handlers may disable or remove the slider while an event is being sent, so
 * tracking is checked again afterwards.
 */
#include "engine/nodes/ControlSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {

// Makes `sprite` a child of `parent`, taking it from any other parent.
void adopt(Node* parent, Sprite* sprite, int zOrder) {
    // Holds the sprite across the move, since removeFromParent may drop the last reference to it.
    RefPtr<Sprite> keep(sprite);
    if (sprite->getParent() == parent) return;
    sprite->removeFromParent(false);
    parent->addChild(sprite, zOrder);
}

}  // namespace

ControlSlider::ControlSlider() = default;
ControlSlider::~ControlSlider() = default;

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    auto* s = new ControlSlider();
    return autoreleasedOrNull(s, s->initWithSprites(background, progress, thumb));
}

// The whole progress rectangle must be saved before setContentSize runs the first layout, because
// each layout cuts the sprite's own rectangle. The left-middle anchors let track and progress grow
// rightwards from x = 0.
bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb || !Control::init()) return false;
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    progressRect_ = progress->getTextureRect();
    background->setAnchorPoint(Point(0, 0.5f));
    progress->setAnchorPoint(Point(0, 0.5f));
    thumb->setAnchorPoint(Point(0.5f, 0.5f));
    adopt(this, background, 0);
    adopt(this, progress, 1);
    adopt(this, thumb, 2);
    setContentSize(background->getContentSize());
    return true;
}

// -- Value ----------------------------------------------------------------------------------

void ControlSlider::setMinimumValue(float minimum) {
    // An infinite or NaN limit would make the fraction meaningless, so it is ignored.
    if (!std::isfinite(minimum)) return;
    minimum_ = minimum;
    if (maximum_ < minimum_) maximum_ = minimum_;
    // Needed even when the value stays put: with 0..10 and value 4, a new minimum of 2 moves the
    // fraction from 0.4 to 0.25, while changeValue returns early without a layout.
    needsLayout();
    changeValue(value_);
}

void ControlSlider::setMaximumValue(float maximum) {
    if (!std::isfinite(maximum)) return;
    maximum_ = maximum;
    if (minimum_ > maximum_) minimum_ = maximum_;
    needsLayout();
    changeValue(value_);
}

void ControlSlider::setValue(float value) {
    // NaN would pass through std::clamp and be stored, as its comparisons are false.
    if (!std::isfinite(value)) return;
    changeValue(value);
}

// Value and layout are settled before the event goes out, so a handler reads the new state.
void ControlSlider::changeValue(float value) {
    value = std::clamp(value, minimum_, maximum_);
    if (value == value_) return;
    value_ = value;
    needsLayout();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

float ControlSlider::getFraction() const {
    float range = maximum_ - minimum_;
    // The clamp matters while a limit setter lays out before value_ has been clamped to the new
    // range.
    return range > 0 ? std::clamp((value_ - minimum_) / range, 0.f, 1.f) : 0.f;
}

// With width 200 and range 10..20, a point at x = 50 gives 0.25 and so 12.5; points beyond either
// end give the limit there.
float ControlSlider::valueForLocation(const Point& world) const {
    float width = getContentSize().width;
    if (width <= 0) return minimum_;
    float fraction = std::clamp(convertToNodeSpace(world).x / width, 0.f, 1.f);
    return minimum_ + fraction * (maximum_ - minimum_);
}

// -- Parts ----------------------------------------------------------------------------------

const std::string& ControlSlider::getBackgroundFileName() const {
    static const std::string kNone;
    return background_ ? background_->getFileName() : kNone;
}

void ControlSlider::setContentSize(const Size& size) {
    Node::setContentSize(size);
    needsLayout();
}

// Does nothing until all three parts are stored. For pictures 200 wide, a box 300 wide and
// fraction 0.4, the progress is cut to 80 and scaled by 1.5 to 120, which is also the thumb's x.
void ControlSlider::needsLayout() {
    if (!background_ || !progress_ || !thumb_) return;
    const Size& size = getContentSize();
    float midY = size.height / 2;

    float trackWidth = background_->getTextureRect().size.width;
    background_->setScaleX(trackWidth > 0 ? size.width / trackWidth : 1.f);
    background_->setPosition(0, midY);

    float fraction = getFraction();
    // Starts from the saved full rectangle; cutting the current one would shrink it further on
    // every layout.
    Rect shown = progressRect_;
    shown.size.width = progressRect_.size.width * fraction;
    progress_->setTextureRect(shown);
    progress_->setScaleX(progressRect_.size.width > 0 ? size.width / progressRect_.size.width : 1.f);
    progress_->setPosition(0, midY);

    thumb_->setPosition(size.width * fraction, midY);
}

void ControlSlider::didChangeState() {
    if (!isEnabled() && isTracking()) releaseTouch();
}

// -- Touches --------------------------------------------------------------------------------

bool ControlSlider::isTouchOnThumb(const Touch* touch) const {
    // Tested separately because at either end the thumb's centre sits on the edge of the box, so
    // half of it lies outside.
    return touch && thumb_ && thumb_->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch));
}

bool ControlSlider::onTouchBegan(Touch* touch) {
    if (isTracking() || !isEnabled() || !isRunning() || !isVisibleInTree()) return false;
    if (!isTouchInside(touch) && !isTouchOnThumb(touch)) return false;
    touchId_ = touch->getID();
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    // A TouchDown handler may have disabled the slider, which releases the touch through
    // didChangeState; the value must then stay as it is.
    if (isTracking()) changeValue(valueForLocation(touch->getLocation()));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch) {
    if (!isTracking() || touch->getID() != touchId_) return;
    changeValue(valueForLocation(touch->getLocation()));
}

void ControlSlider::onTouchEnded(Touch* touch) {
    if (!isTracking() || touch->getID() != touchId_) return;
    // The release point can differ from the last move, so it sets the value once more.
    changeValue(valueForLocation(touch->getLocation()));
    if (!isTracking()) return;  // a value handler disabled or removed the slider
    bool inside = isTouchInside(touch);
    releaseTouch();
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlSlider::onTouchCancelled(Touch* touch) {
    if (!isTracking() || touch->getID() != touchId_) return;
    releaseTouch();
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

// The id is cleared first, so a state change raised by setHighlighted finds no touch left to
// release.
void ControlSlider::releaseTouch() {
    touchId_ = -1;
    setHighlighted(false);
}

void ControlSlider::onExit() {
    // A touch id left set here would make onTouchBegan refuse later touches.
    if (isTracking()) releaseTouch();
    Control::onExit();
}

}  // namespace stage
