#pragma once
// A push button: a stretchable background per state and a title label over it.
//
// Looks per state: each state may have its own background, title text and title colour;
// a state without its own uses the normal state's. Every background is a child of the
// button and only the current one is visible, so the renderer and the tree dump need to
// know nothing about buttons.
//
// Size: the preferred size (or, while none is set, the normal background's own size),
// grown where the title and its margins need more. With adjustBackgroundImage on (the
// default) the backgrounds stretch to the button's size; off, they keep their own size,
// centred.
//
// Touches: a touch that goes down inside an enabled button that is visible with all its
// ancestors is claimed (TouchDown) and highlights the button. Moves report TouchDragInside
// or TouchDragOutside, preceded by TouchDragEnter or TouchDragExit when the touch crossed
// the edge; the highlight follows the touch. The release reports TouchUpInside or
// TouchUpOutside, after the highlight is gone; a cancel reports TouchCancel. A button that
// is disabled or leaves the scene while pressed drops the touch silently. One touch at a
// time. With zoom on touch-down (on by default) the button grows while highlighted.

#include <array>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"

namespace stage {

class ControlButton : public Control {
public:
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomDuration = 0.05f;
    // Room around the title: left and right, top and bottom.
    static constexpr float kTitleMarginX = 12.f;
    static constexpr float kTitleMarginY = 4.f;
    static constexpr float kDefaultTitleFontSize = 30.f;

    // No background, an empty title; give it a preferred size.
    static ControlButton* create();
    // The size of its background, an empty title.
    static ControlButton* create(Scale9Sprite* background);
    // Sized to fit the title; the label's text and colour become the normal title.
    // Either may be null.
    static ControlButton* create(Label* title, Scale9Sprite* background);
    // A title-only button with a new label.
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(Label* title, Scale9Sprite* background);

    // -- Backgrounds --------------------------------------------------------------------
    // Null removes the state's own background (the normal one is then used). A sprite
    // that belongs to another parent is moved here.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    // The state's own background, or null.
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // The background drawn now (the current state's, else the normal one), or null.
    Scale9Sprite* getCurrentBackground() const;
    // The normal background's picture file name, "" without one.
    std::string getBackgroundFileName() const;

    // -- Title --------------------------------------------------------------------------
    // Replaces the title label (null: no title at all).
    void setTitleLabel(Label* label);
    Label* getTitleLabel() const { return titleLabel_.get(); }
    void setTitleForState(const std::string& title, ControlState state);
    // The state's own title, else the normal one.
    std::string getTitleForState(ControlState state) const;
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    // The font of the title label, for every state.
    void setTitleFont(const std::string& fontName, float fontSize);

    // -- Size ---------------------------------------------------------------------------
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return preferredSize_; }
    // Setting the content size sets the preferred size (the title may still grow it).
    void setContentSize(const Size& size) override { setPreferredSize(size); }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return adjustBackground_; }

    // -- Behaviour ----------------------------------------------------------------------
    void setZoomOnTouchDown(bool zoom);
    bool getZoomOnTouchDown() const { return zoomOnTouchDown_; }
    // A touch this button claimed is down.
    bool isPushed() const { return touchId_ >= 0; }

    // -- Touches and life ---------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

protected:
    ControlButton();
    ~ControlButton() override;

    void didChangeState() override;
    bool isFocusableByDefault() const override { return true; }
    // Applies the current state's look and recomputes the size.
    virtual void needsLayout();

private:
    struct StateLook {
        RefPtr<Scale9Sprite> background;
        Size ownSize;  // the background's size when it was given
        bool hasTitle = false;
        std::string title;
        bool hasColor = false;
        Color3B color;
    };

    static std::size_t slot(ControlState state) { return static_cast<std::size_t>(state); }
    const StateLook& look(ControlState state) const { return looks_[slot(state)]; }
    bool usedByAnotherState(const Scale9Sprite* sprite, ControlState except) const;
    // Forgets the touch, removes the highlight and the zoom; tells nobody.
    void releaseTouch();
    void updateZoom();
    void resetZoom();

    std::array<StateLook, 4> looks_;
    RefPtr<Label> titleLabel_;
    Size preferredSize_;
    bool adjustBackground_ = true;
    bool zoomOnTouchDown_ = true;
    bool zoomed_ = false;
    float restScaleX_ = 1, restScaleY_ = 1;
    int touchId_ = -1;
    bool touchInside_ = false;
    bool layingOut_ = false;
};

}  // namespace stage
