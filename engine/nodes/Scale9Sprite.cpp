/*
 * Turns one texture rectangle into up to nine source and destination pairs, so a picture can
 * stretch while its borders keep their size. The init forms that take a picture end in
 * initWithTexture(), which checks the source, stores it and sizes the node; resolveInsets() then
 * turns the requested insets into the ones in effect. getPatches() works from those insets and the
 * current content size on each call, so a resize needs no recalculated state. The requested insets
 * are kept apart from the effective ones because they must be resolved again whenever the source
 * rectangle changes.
 */
#include "engine/nodes/Scale9Sprite.h"

#include <algorithm>

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

namespace {

// Clips `r` to [0, size], keeping it inside on both axes.
Rect clipTo(const Rect& r, const Size& size) {
    // The origin is clamped first because the room left for the size depends on it: in a width of
    // 100, x 90 and width 30 become x 90 and width 10. It also keeps the upper bounds below from
    // going negative.
    float x = std::clamp(r.origin.x, 0.f, size.width);
    float y = std::clamp(r.origin.y, 0.f, size.height);
    float w = std::clamp(r.size.width, 0.f, size.width - x);
    float h = std::clamp(r.size.height, 0.f, size.height - y);
    return Rect(x, y, w, h);
}

// Splits `length` into three spans: the two borders keep their size unless they do not
// fit, then they shrink in proportion and the middle is empty.
void spans(float first, float last, float length, float out[3]) {
    float borders = first + last;
    // With borders of 30 and 10 in a length of 20, k is 0.5 and the spans become 15, 0 and 5. The
    // test for borders above 0 prevents a division by zero.
    if (borders > length && borders > 0) {
        float k = length / borders;
        first *= k;
        last *= k;
    }
    out[0] = first;
    out[1] = std::max(0.f, length - first - last);
    out[2] = last;
}

}  // namespace

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return autoreleasedOrNull(s, s->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return autoreleasedOrNull(s, s->initWithFile(filename, rect, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return autoreleasedOrNull(s, s->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return autoreleasedOrNull(s, s->initWithSpriteFrameName(name, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithBatchNode(SpriteBatchNode* batch, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return autoreleasedOrNull(s, s->initWithBatchNode(batch, rect, capInsets));
}

bool Scale9Sprite::init() {
    // Tested before the references are dropped, since an already empty node has nothing to redraw.
    if (texture_ || batch_) markDamaged();
    texture_.reset();
    batch_.reset();
    rect_ = Rect();
    requestedInsets_ = Rect();
    insets_ = Rect();
    fileName_.clear();
    setContentSize(preferredSize_);
    return true;
}

bool Scale9Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    if (!texture) return false;
    Size whole = texture->getContentSize();
    Rect source = rect == Rect() ? Rect(Point(), whole) : clipTo(rect, whole);
    // A rectangle wholly outside the texture is clipped to zero size and refused here. No member
    // has changed yet, so a failed init leaves the former picture in place.
    if (source.size.width <= 0 || source.size.height <= 0) return false;
    // Also a picture initialised again in place, whose size may well stay the same.
    if (texture != texture_.get() || source != rect_ || capInsets != requestedInsets_) markDamaged();
    texture_ = texture;
    // A plain texture has no batch; initWithBatchNode() sets its own again after this call.
    batch_.reset();
    rect_ = source;
    fileName_ = pictureFileName(texture->getPath());
    requestedInsets_ = capInsets;
    // Needs rect_ and requestedInsets_ already set, as it reads both.
    resolveInsets();
    setContentSize(preferredSize_ == Size() ? rect_.size : preferredSize_);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    if (!initWithTexture(TextureCache::getInstance().addImage(filename), rect, capInsets)) return false;
    // Replaces the name taken from the texture's path with the one the caller asked for.
    fileName_ = pictureFileName(filename);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    if (!frames.isSpriteFrameCached(name)) return initWithFile(name, Rect(), capInsets);
    if (!initWithSpriteFrame(frames.getSpriteFrameByName(name), capInsets)) return false;
    // Reports the frame's own name instead of the texture file that the frame was cut from.
    fileName_ = pictureFileName(name);
    return true;
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batch, const Rect& rect, const Rect& capInsets) {
    if (!batch) return false;
    // The batch may be the one this node already holds, and initWithTexture() resets batch_. The
    // extra reference keeps it alive until it is stored again.
    RefPtr<SpriteBatchNode> keep(batch);
    if (!initWithTexture(batch->getTexture(), rect, capInsets)) return false;
    batch_ = batch;
    fileName_ = batch->getFileName();
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    if (capInsets != requestedInsets_) markDamaged();
    requestedInsets_ = capInsets;
    resolveInsets();
}

void Scale9Sprite::resolveInsets() {
    const Size& size = rect_.size;
    // A 90 by 60 picture gets an inner rectangle at (30, 20) of size 30 by 20, which leaves
    // borders of 30 and 20.
    if (requestedInsets_ == Rect()) {
        insets_ = Rect(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
    } else {
        insets_ = clipTo(requestedInsets_, size);
    }
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    // Size() counts as unset at the next init, which then takes the picture's size, but the
    // content size becomes zero at once.
    preferredSize_ = size;
    setContentSize(size);
}

std::vector<Scale9Sprite::Patch> Scale9Sprite::getPatches() const {
    std::vector<Patch> patches;
    if (!texture_) return patches;
    // Source spans run left to right and top to bottom, as the texture is stored.
    float srcW[3] = {getInsetLeft(), insets_.size.width, getInsetRight()};
    float srcH[3] = {getInsetTop(), insets_.size.height, getInsetBottom()};
    float dstW[3], dstH[3];
    const Size& size = getContentSize();
    // Only the destination shrinks when space is short; the source spans stay whole, so corners
    // are scaled down and not cropped.
    spans(srcW[0], srcW[2], size.width, dstW);
    spans(srcH[0], srcH[2], size.height, dstH);

    float srcY = rect_.origin.y;
    // For a 30 by 30 picture with default insets in a node 100 by 50, the columns are 10, 80, 10
    // and the rows 10, 30, 10. The first patch goes from source (0, 0) to destination (0, 40).
    float dstTop = size.height;  // rows are laid from the top down in node space too
    for (int row = 0; row < 3; ++row) {
        float srcX = rect_.origin.x;
        float dstX = 0;
        for (int col = 0; col < 3; ++col) {
            if (srcW[col] > 0 && srcH[row] > 0 && dstW[col] > 0 && dstH[row] > 0) {
                patches.push_back({Rect(srcX, srcY, srcW[col], srcH[row]),
                                   Rect(dstX, dstTop - dstH[row], dstW[col], dstH[row])});
            }
            // Both positions advance even when the patch was left out, so later columns stay
            // aligned.
            srcX += srcW[col];
            dstX += dstW[col];
        }
        srcY += srcH[row];
        dstTop -= dstH[row];
    }
    return patches;
}

}  // namespace stage
