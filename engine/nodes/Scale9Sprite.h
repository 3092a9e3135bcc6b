#pragma once
// A picture that stretches by nine patches: the cap insets mark the inner rectangle of the
// picture that stretches; the corners outside it keep their size, the edges stretch along
// one axis and the centre along both. Anchored at its centre by default.
//
// The node holds no child sprites: it exposes its texture, source rectangle, insets and
// content size, and the renderer draws the nine patches from them (getPatches()), tinted
// by the node's colour and opacity like a sprite.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/io/Texture2D.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/nodes/SpriteFrame.h"

namespace stage {

class Scale9Sprite : public Node {
public:
    // One patch: where it comes from in the texture (texture points, origin top-left, y
    // down) and where it goes in the node (node points, origin bottom-left, y up).
    struct Patch {
        Rect source;
        Rect dest;
    };

    // Arguments shared by every form: a source `rect` of Rect() means the whole picture;
    // `capInsets` of Rect() means the default, the middle third on both axes. Insets are
    // in picture points relative to the source rectangle's top-left corner, y down, and
    // are clipped to it. Null when the picture is missing or does not decode.

    // Draws nothing until it is initialised with a picture.
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& filename, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    // A frame registered in the sprite-frame cache, or else a picture file of that name.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithBatchNode(SpriteBatchNode* batch, const Rect& rect = Rect(),
                                             const Rect& capInsets = Rect());

    // Every init may be called again on a live node to show another picture. The content
    // size becomes the preferred size when one was set, else the picture's size.
    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets);
    bool initWithFile(const std::string& filename, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    bool initWithBatchNode(SpriteBatchNode* batch, const Rect& rect = Rect(), const Rect& capInsets = Rect());

    // -- The picture ------------------------------------------------------------------
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture used (texture points, origin top-left), clipped to it.
    const Rect& getSourceRect() const { return rect_; }
    // The size of the source rectangle: the unstretched size.
    const Size& getOriginalSize() const { return rect_.size; }
    // The batch it was made from, if any.
    SpriteBatchNode* getBatchNode() const { return batch_.get(); }
    // The picture file this sprite shows, as it was named ("" when made from memory).
    const std::string& getFileName() const { return fileName_; }
    void setFileName(const std::string& name) { fileName_ = name; }

    // -- Stretching -------------------------------------------------------------------
    // Rect() restores the default insets.
    void setCapInsets(const Rect& capInsets);
    // The inner rectangle in effect (defaults resolved, clipped to the picture).
    const Rect& getCapInsets() const { return insets_; }
    // Widths of the four borders that keep their size: left, top, right and bottom.
    float getInsetLeft() const { return insets_.origin.x; }
    float getInsetTop() const { return insets_.origin.y; }
    float getInsetRight() const { return rect_.size.width - insets_.getMaxX(); }
    float getInsetBottom() const { return rect_.size.height - insets_.getMaxY(); }

    // The size to stretch to; also sets the content size. Kept when the picture changes.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }

    // The nine patches for the current content size, empty ones left out. When the node
    // is smaller than its borders, the borders shrink in proportion and the centre
    // vanishes.
    std::vector<Patch> getPatches() const;

protected:
    Scale9Sprite();

private:
    void resolveInsets();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteBatchNode> batch_;
    Rect rect_;
    Rect requestedInsets_;
    Rect insets_;
    Size preferredSize_;
    std::string fileName_;
};

}  // namespace stage
