/*
 * Dims its parent with a coloured layer and spins a picture in the middle while something loads.
 * The box is found again through a fixed tag on the parent, so callers keep no pointer to it. An
 * optional cancel action can be attached; a late enough tap or cancelShown runs it, at most once
 * for each time it is set.
 */
#include "Classes/toolkit/CCLayerLoading.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/nodes/NodeCreate.h"

namespace {
// Tag of the rotation, so that a new cycle replaces the running one.
constexpr int kSpinActionTag = 0x5350494e;
}  // namespace

CCLayerLoading* CCLayerLoading::create(const stage::Color4B& color) {
    auto* layer = new CCLayerLoading();
    return stage::autoreleasedOrNull(layer, layer->initWithColor(color));
}

CCLayerLoading* CCLayerLoading::createLoadingBox() {
    CCLayerLoading* box = create(stage::Color4B(0, 0, 0, 160));
    if (!box) return nullptr;
    box->setImgLoading(kLoadingPicture, kLoadingCycle);
    box->setVisible(true);
    return box;
}

// Shows are not counted: a second show leaves the existing box alone, and a single hide removes
// it. Hiding does not run the cancel action.
void CCLayerLoading::showLoadingBox(stage::Node* parent, bool show) {
    if (!parent) return;
    stage::Node* existing = parent->getChildByTag(kLoadingBoxTag);
    if (show) {
        if (existing) return;
        if (CCLayerLoading* box = createLoadingBox()) parent->addChild(box, kLoadingBoxZOrder, kLoadingBoxTag);
        return;
    }
    if (!existing) return;
    existing->removeAllChildren(true);
    existing->removeFromParent(true);
}

// False means nothing was cancelled: no parent, no box under the tag, or a box without an action.
bool CCLayerLoading::cancelShown(stage::Node* parent) {
    auto* box = parent ? dynamic_cast<CCLayerLoading*>(parent->getChildByTag(kLoadingBoxTag)) : nullptr;
    return box && box->runCancel();
}

// The waiting time for taps starts here, not when the box appears, and starts again with each new
// action.
void CCLayerLoading::setOnCancel(std::function<void()> cancel) {
    onCancel_ = std::move(cancel);
    cancelSetAt_ = stage::Director::getInstance()->getAppTime();
}

// Earlier taps are ignored, so a quick repeat of the tap that started the loading does not cancel
// it.
void CCLayerLoading::onTouchEnded(stage::Touch*) {
    if (stage::Director::getInstance()->getAppTime() - cancelSetAt_ >= kTapCancelAfter) runCancel();
}

bool CCLayerLoading::runCancel() {
    if (!onCancel_) return false;
    // Taken first: the action removes this box.
    stage::RefPtr<CCLayerLoading> protector(this);
    std::function<void()> cancel = std::move(onCancel_);
    // A moved-from std::function has an unspecified value; clearing it makes a nested or second
    // call return false.
    onCancel_ = nullptr;
    cancel();
    return true;
}

void CCLayerLoading::setImgLoading(const std::string& file, float cycleDuration) {
    setImgLoading(stage::Scale9Sprite::create(file), cycleDuration);
}

// Passing the current sprite returns early, leaving its cycle unchanged; null just removes the old
// picture.
void CCLayerLoading::setImgLoading(stage::Scale9Sprite* sprite, float cycleDuration) {
    stage::Scale9Sprite* old = imgLoading.get();
    if (old == sprite) return;
    if (old && old->getParent() == this) removeChild(old, true);
    imgLoading.reset(sprite);
    if (!sprite) return;
    addChild(sprite, getLocalZOrder());
    centreImgLoading();
    setCycleDuration(cycleDuration);
}

void CCLayerLoading::setCycleDuration(float seconds) {
    stage::Scale9Sprite* picture = imgLoading.get();
    if (!picture) return;
    // Without this stop, the old and new rotations would run together and their speeds add up.
    picture->stopActionByTag(kSpinActionTag);
    stage::Action* spin = stage::RepeatForever::create(stage::RotateBy::create(seconds, 360.f));
    if (!spin) return;
    spin->setTag(kSpinActionTag);
    picture->runAction(spin);
}

// Centring depends on the layer's size, so each resize repeats it.
void CCLayerLoading::setContentSize(const stage::Size& size) {
    CCLayerNonTouch::setContentSize(size);
    centreImgLoading();
}

void CCLayerLoading::centreImgLoading() {
    stage::Scale9Sprite* picture = imgLoading.get();
    if (!picture) return;
    // Centred whatever the picture's anchor point.
    const stage::Size& own = picture->getContentSize();
    const stage::Size& area = getContentSize();
    const stage::Point& anchor = picture->getAnchorPoint();
    // For example, an area 640 wide and a picture 100 wide give x = 270 + 50 = 320 with anchor
    // 0.5, and 270 with anchor 0; both span 270 to 370.
    picture->setPosition((area.width - own.width) * 0.5f + own.width * anchor.x,
                         (area.height - own.height) * 0.5f + own.height * anchor.y);
}
