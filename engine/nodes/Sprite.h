#pragma once
// A textured rectangle: a rectangle of a texture drawn at the node's content size, tinted
// by the node's colour and opacity. Anchored at its centre by default.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/io/Texture2D.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteFrame.h"

namespace stage {

class Sprite : public Node {
public:
    // An empty sprite that draws nothing until it gets a texture.
    static Sprite* create();
    // The whole picture of `filename`; null when it is missing or does not decode.
    static Sprite* create(const std::string& filename);
    // A rectangle (texture points, origin top-left) of `filename`'s picture.
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame registered in the sprite-frame cache, or else a picture file of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);

    Texture2D* getTexture() const { return texture_.get(); }
    // Shows the whole of `texture`.
    void setTexture(Texture2D* texture);
    // The part of the texture shown (texture points, origin top-left); also the content
    // size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    SpriteFrame* getSpriteFrame() const;

    // The picture file this sprite shows, as it was named ("" when made from memory).
    const std::string& getFileName() const { return fileName_; }
    void setFileName(const std::string& name) { fileName_ = name; }

    void setFlipX(bool flip) {
        if (flip != flipX_) markDamaged();
        flipX_ = flip;
    }
    void setFlipY(bool flip) {
        if (flip != flipY_) markDamaged();
        flipY_ = flip;
    }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

protected:
    Sprite();

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    std::string fileName_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace stage
