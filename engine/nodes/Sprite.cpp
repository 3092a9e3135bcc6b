/*
 * Builds sprites from files, textures or frames and changes what they show. The factories and the
 * other init methods funnel into initWithTexture, which hands the rectangle to setTextureRect, so
 * the content size follows the part shown. Each change is compared with the current texture or
 * rectangle before it is assigned, and the damage is marked only when they differ.
 */
#include "engine/nodes/Sprite.h"

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"
#include "engine/nodes/NodeCreate.h"

namespace stage {

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleasedOrNull(s, s->init());
}

Sprite* Sprite::create(const std::string& filename) {
    auto* s = new Sprite();
    return autoreleasedOrNull(s, s->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    Sprite* s = texture ? createWithTexture(texture, rect) : nullptr;
    // initWithTexture does not touch the file name, so it is recorded here, once there is a sprite
    // to hold it.
    if (s) s->fileName_ = pictureFileName(filename);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createWithTexture(texture, Rect(Point(), texture->getContentSize())) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    auto* s = new Sprite();
    return autoreleasedOrNull(s, s->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return autoreleasedOrNull(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) return create(name);
    Sprite* s = createWithSpriteFrame(frame);
    // Replaces the name that initWithSpriteFrame took from the texture's path, so the sprite
    // answers to the name it was asked for.
    if (s) s->fileName_ = pictureFileName(name);
    return s;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // Sprites are initialised again when a downloaded picture replaces a placeholder of
    // the same size: the new texture alone must damage the frame.
    if (texture != texture_.get()) markDamaged();
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return false;
    fileName_ = pictureFileName(filename);
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    initWithTexture(frame->getTexture(), frame->getRect());
    fileName_ = pictureFileName(frame->getTexture()->getPath());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != texture_.get()) markDamaged();
    texture_ = texture;
    // A null texture drops the picture but keeps the rectangle and the content size.
    if (texture) setTextureRect(Rect(Point(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    if (rect != rect_) markDamaged();
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Two frames cut from one texture, say at x 0 and x 32, pass this test unmarked;
    // setTextureRect then sees the new rectangle and marks the damage.
    if (frame->getTexture() != texture_.get()) markDamaged();
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
    if (texture_) fileName_ = pictureFileName(texture_->getPath());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

// Builds a frame from the current texture and rectangle; it is not the object given to
// setSpriteFrame, whose rotation and offset are not kept.
SpriteFrame* Sprite::getSpriteFrame() const { return SpriteFrame::createWithTexture(texture_.get(), rect_); }

}  // namespace stage
