/*
 * Runs a push button that shows one background and one title chosen by its state, and reports
 * touches as control events. Setters store a look per state and then call needsLayout, which picks
 * the current look, computes the size and places the parts. Touch methods track a single held
 * touch by its ID and change the highlight; that reaches didChangeState, which updates both zoom
 * and layout. States without a look of their own fall back to the normal one.
 */
#include "engine/nodes/ControlButton.h"

#include <algorithm>

#include "engine/actions/ScaleTo.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {

// Tag of the zoom action, so that a new zoom replaces the one in flight.
constexpr int kZoomActionTag = 0x5a4f4f4d;

// Places `node` so that its box is centred in a box of `size` at the origin.
void centreIn(Node* node, const Size& size) {
    // The offset undoes the node's anchor. For a node 40 wide at scale 1 with anchor x 0, in a box
    // 100 wide, x is 50 - 20 = 30, so it spans 30 to 70.
    const Size& own = node->getContentSize();
    const Point& anchor = node->getAnchorPoint();
    node->setPosition(size.width / 2 + (anchor.x - 0.5f) * own.width * node->getScaleX(),
                      size.height / 2 + (anchor.y - 0.5f) * own.height * node->getScaleY());
}

}  // namespace

ControlButton::ControlButton() = default;
ControlButton::~ControlButton() = default;

ControlButton* ControlButton::create() {
    auto* b = new ControlButton();
    return autoreleasedOrNull(b, b->init());
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    auto* b = new ControlButton();
    return autoreleasedOrNull(b, b->initWithLabelAndBackgroundSprite(nullptr, background));
}

ControlButton* ControlButton::create(Label* title, Scale9Sprite* background) {
    auto* b = new ControlButton();
    return autoreleasedOrNull(b, b->initWithLabelAndBackgroundSprite(title, background));
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(Label::create(title, fontName, fontSize), nullptr);
}

bool ControlButton::init() { return initWithLabelAndBackgroundSprite(nullptr, nullptr); }

// Both arguments may be null: a missing title becomes an empty label, and a missing background
// leaves the size to the title and the preferred size.
bool ControlButton::initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background) {
    if (!Control::init()) return false;
    layingOut_ = true;  // one layout at the end
    setTitleLabel(title ? title : Label::create("", Label::kDefaultFontName, kDefaultTitleFontSize));
    setBackgroundSpriteForState(background, ControlState::Normal);
    layingOut_ = false;
    needsLayout();
    return true;
}

// -- Backgrounds ----------------------------------------------------------------------------

bool ControlButton::usedByAnotherState(const Scale9Sprite* sprite, ControlState except) const {
    // One sprite may serve several states, so it may leave the button only when no other slot
    // still holds it.
    for (std::size_t i = 0; i < looks_.size(); ++i) {
        if (i != slot(except) && looks_[i].background.get() == sprite) return true;
    }
    return false;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    StateLook& entry = looks_[slot(state)];
    if (entry.background.get() == sprite) return;
    RefPtr<Scale9Sprite> keep(sprite);  // it may lose its only owner when it changes parent
    if (Scale9Sprite* old = entry.background.get()) {
        // A sprite that has since been given to another parent is left where it is.
        if (!usedByAnotherState(old, state) && old->getParent() == this) removeChild(old, true);
    }
    entry.background = sprite;
    if (sprite) {
        // Recorded before the layout below can stretch the sprite. The layout uses it as the
        // default button size and, with adjusting off, as the size of the sprite itself.
        entry.ownSize = sprite->getContentSize();
        if (sprite->getParent() != this) {
            sprite->removeFromParent(false);
            addChild(sprite, 0);
        }
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    return look(state).background.get();
}

Scale9Sprite* ControlButton::getCurrentBackground() const {
    // The result is null when neither the current state nor the normal one has a background.
    if (Scale9Sprite* own = look(getState()).background.get()) return own;
    return look(ControlState::Normal).background.get();
}

std::string ControlButton::getBackgroundFileName() const {
    const Scale9Sprite* normal = look(ControlState::Normal).background.get();
    return normal ? normal->getFileName() : std::string();
}

// -- Title ----------------------------------------------------------------------------------

void ControlButton::setTitleLabel(Label* label) {
    if (titleLabel_.get() == label) return;
    RefPtr<Label> keep(label);
    if (titleLabel_ && titleLabel_->getParent() == this) removeChild(titleLabel_.get(), true);
    titleLabel_ = label;
    if (label) {
        StateLook& normal = looks_[slot(ControlState::Normal)];
        // A label supplies the normal title and colour only while none are stored. If "OK" is
        // already stored, a new label reading "Go" is set to "OK" by the layout.
        if (!normal.hasTitle) {
            normal.hasTitle = true;
            normal.title = label->getString();
        }
        if (!normal.hasColor) {
            normal.hasColor = true;
            normal.color = label->getColor();
        }
        if (label->getParent() != this) {
            label->removeFromParent(false);
            addChild(label, 1);
        }
    }
    needsLayout();
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    StateLook& entry = looks_[slot(state)];
    entry.hasTitle = true;
    entry.title = title;
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    // The flag, not the text, decides: an empty title set for a state counts as its own and hides
    // the normal one.
    if (look(state).hasTitle) return look(state).title;
    return look(ControlState::Normal).title;
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    StateLook& entry = looks_[slot(state)];
    entry.hasColor = true;
    entry.color = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    if (look(state).hasColor) return look(state).color;
    const StateLook& normal = look(ControlState::Normal);
    return normal.hasColor ? normal.color : Color3B::white();
}

void ControlButton::setTitleFont(const std::string& fontName, float fontSize) {
    // The font belongs to the label, so it applies to every state; without a label the call is not
    // remembered.
    if (!titleLabel_) return;
    titleLabel_->setFontName(fontName);
    titleLabel_->setFontSize(fontSize);
    needsLayout();
}

// -- Size -----------------------------------------------------------------------------------

void ControlButton::setPreferredSize(const Size& size) {
    // Negative sizes become 0, and 0 on an axis means that the normal background's own size is
    // used there.
    preferredSize_ = Size(std::max(0.f, size.width), std::max(0.f, size.height));
    needsLayout();
}

void ControlButton::setAdjustBackgroundImage(bool adjust) {
    if (adjustBackground_ == adjust) return;
    adjustBackground_ = adjust;
    needsLayout();
}

void ControlButton::didChangeState() {
    // Disabling the button ends the press without sending any control event.
    if (!isEnabled() && isPushed()) releaseTouch();
    updateZoom();
    needsLayout();
}

void ControlButton::needsLayout() {
    // Setters called during initialisation or from within a layout return here, which prevents
    // recursion and repeated work.
    if (layingOut_) return;
    layingOut_ = true;
    ControlState state = getState();

    Size need;
    if (titleLabel_) {
        // The text must be set before the label is measured, since the size depends on this
        // state's title.
        titleLabel_->setString(getTitleForState(state));
        titleLabel_->setColor(getTitleColorForState(state));
        if (!titleLabel_->getString().empty()) {
            const Size& text = titleLabel_->getContentSize();
            need = Size(text.width + 2 * kTitleMarginX, text.height + 2 * kTitleMarginY);
        }
    }
    Size base = preferredSize_;
    const StateLook& normal = look(ControlState::Normal);
    if (normal.background) {
        if (base.width <= 0) base.width = normal.ownSize.width;
        if (base.height <= 0) base.height = normal.ownSize.height;
    }
    // Each axis takes the larger value. With a preferred size of 100 by 0, a normal background of
    // 60 by 30 and a title needing 120 by 20, the base is 100 by 30 and the button becomes 120 by
    // 30.
    Size size(std::max(base.width, need.width), std::max(base.height, need.height));
    // The qualified call goes straight to Node, so no override further down the class tree sees
    // the computed size.
    Node::setContentSize(size);

    Scale9Sprite* current = getCurrentBackground();
    for (StateLook& entry : looks_) {
        Scale9Sprite* background = entry.background.get();
        if (!background) continue;
        background->setPreferredSize(adjustBackground_ ? size : entry.ownSize);
        centreIn(background, size);
        // Compared by sprite rather than by slot, so a sprite shared by two states stays visible
        // when either is shown.
        background->setVisible(background == current);
    }
    if (titleLabel_) centreIn(titleLabel_.get(), size);
    layingOut_ = false;
}

// -- Zoom -----------------------------------------------------------------------------------

void ControlButton::setZoomOnTouchDown(bool zoom) {
    if (zoomOnTouchDown_ == zoom) return;
    zoomOnTouchDown_ = zoom;
    // Switching the zoom off restores the resting scale at once, without an animation.
    if (!zoom) resetZoom();
    else updateZoom();
}

void ControlButton::updateZoom() {
    // Dragging the held touch outside clears the highlight and so zooms back; returning inside
    // zooms in again.
    bool want = zoomOnTouchDown_ && isPushed() && isHighlighted();
    if (want == zoomed_) return;
    // Take the resting scale only from a button at rest, not from one still zooming back.
    if (want && !getActionByTag(kZoomActionTag)) {
        restScaleX_ = getScaleX();
        restScaleY_ = getScaleY();
    }
    // Records the scale being headed for, not the one reached: it is already false while the
    // button is still shrinking back.
    zoomed_ = want;
    stopActionByTag(kZoomActionTag);
    float k = want ? kZoomScale : 1.f;
    Action* zoom = ScaleTo::create(kZoomDuration, restScaleX_ * k, restScaleY_ * k);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void ControlButton::resetZoom() {
    // Both checks are needed, because an unzoomed button may still have its return animation
    // running.
    if (!zoomed_ && !getActionByTag(kZoomActionTag)) return;
    stopActionByTag(kZoomActionTag);
    zoomed_ = false;
    setScaleX(restScaleX_);
    setScaleY(restScaleY_);
}

// -- Touches --------------------------------------------------------------------------------

bool ControlButton::onTouchBegan(Touch* touch) {
    // A second finger is refused while one touch is held.
    if (isPushed() || !canClaimTouch(touch)) return false;
    // Set before the highlight changes, because updateZoom, reached through didChangeState, zooms
    // only a pushed button.
    touchId_ = touch->getID();
    touchInside_ = true;
    setHighlighted(true);
    updateZoom();  // also when it was highlighted already
    // A handler may disable the button here. The touch stays claimed, but its later events are
    // ignored because the press has ended.
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    if (!isPushed() || touch->getID() != touchId_) return;
    bool inside = isTouchInside(touch);
    setHighlighted(inside);
    if (inside != touchInside_) {
        touchInside_ = inside;
        // A crossing is reported before the plain drag event: moving out sends TouchDragExit, then
        // TouchDragOutside.
        sendActionsForControlEvents(inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit);
        // The handler may have disabled or removed the button.
        if (!isPushed() || touch->getID() != touchId_) return;
    }
    sendActionsForControlEvents(inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void ControlButton::onTouchEnded(Touch* touch) {
    if (!isPushed() || touch->getID() != touchId_) return;
    bool inside = isTouchInside(touch);
    // The press ends before the handlers run, so they see a released button. Sending comes last
    // because a handler may remove the button, and no member is used afterwards.
    releaseTouch();
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch* touch) {
    if (!isPushed() || touch->getID() != touchId_) return;
    releaseTouch();
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

void ControlButton::releaseTouch() {
    // Cleared before the highlight, so that the didChangeState it triggers no longer finds a held
    // touch.
    touchId_ = -1;
    touchInside_ = false;
    setHighlighted(false);
    updateZoom();
}

void ControlButton::onExit() {
    // Leaving the scene ends the press without a report; the zoom is undone at once.
    if (isPushed()) releaseTouch();
    // releaseTouch may just have started the animation back; this stops it and sets the resting
    // scale, so the button does not return to a scene half zoomed.
    resetZoom();
    Control::onExit();
}

}  // namespace stage
