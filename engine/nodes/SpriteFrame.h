#pragma once
// A rectangle of a texture that a sprite shows.
//
// The rectangle is in texture points with its origin at the texture's top-left corner,
// y down, as the picture's rows are stored. `rotated` marks a frame stored turned by 90
// degrees clockwise in its texture; `offset` is how far the frame's centre sits from the
// centre of the original picture it was cut from, and `originalSize` that picture's size
// (equal to the rectangle's size for a frame that was not trimmed).

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Texture2D.h"

namespace stage {

class SpriteFrame : public Ref {
public:
    // The texture of `filename` through the texture cache; null when it is missing or
    // does not decode.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    // Null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                          const Size& originalSize);
    // A frame covering the whole of `filename`'s picture.
    static SpriteFrame* createWithFile(const std::string& filename);

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Point& getOffset() const { return offset_; }
    void setOffset(const Point& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Point offset_;
    Size originalSize_;
};

}  // namespace stage
