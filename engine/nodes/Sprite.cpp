#include "engine/nodes/Sprite.h"

#include "engine/io/SpriteFrameCache.h"
#include "engine/io/TextureCache.h"

namespace stage {

namespace {

std::string baseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <class Init>
Sprite* make(Sprite* s, Init init) {
    if (!init(s)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

Sprite::Sprite() { setAnchorPoint(Point(0.5f, 0.5f)); }

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make(new Sprite(), [&](Sprite* s) {
        Texture2D* texture = TextureCache::getInstance().addImage(filename);
        if (!texture || !s->initWithTexture(texture, rect)) return false;
        s->fileName_ = baseName(filename);
        return true;
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [&](Sprite* s) {
        return texture && s->initWithTexture(texture, Rect(Point(), texture->getContentSize()));
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make(new Sprite(), [&](Sprite* s) { return texture && s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) return create(name);
    Sprite* s = createWithSpriteFrame(frame);
    if (s) s->fileName_ = baseName(name);
    return s;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return false;
    fileName_ = baseName(filename);
    return initWithTexture(texture, Rect(Point(), texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    initWithTexture(frame->getTexture(), frame->getRect());
    fileName_ = baseName(frame->getTexture()->getPath());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    if (texture) setTextureRect(Rect(Point(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
    if (texture_) fileName_ = baseName(texture_->getPath());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

SpriteFrame* Sprite::getSpriteFrame() const { return SpriteFrame::createWithTexture(texture_.get(), rect_); }

}  // namespace stage
