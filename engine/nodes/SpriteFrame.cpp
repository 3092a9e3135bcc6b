/*
 * Makes autoreleased frames that pair a texture with a rectangle and trimming data. The factories
 * funnel into the longer createWithTexture, whose initWithTexture call turns down a null texture,
 * so a failed picture load ends as a null frame.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/io/TextureCache.h"

namespace stage {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    // The short form describes an untrimmed, unrotated frame: zero offset and an original size
    // equal to the rectangle's.
    return create(filename, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    return createWithTexture(TextureCache::getInstance().addImage(filename), rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        // Gives back the reference held since new, as the frame was not yet autoreleased.
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    // Checked here because the texture's size is read before createWithTexture could reject null.
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(Point(), size));
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

}  // namespace stage
