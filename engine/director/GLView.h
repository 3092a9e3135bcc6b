#pragma once
// The window: its frame size in pixels, the design resolution the screens are laid out
// in, and the policy that maps one onto the other.

#include "engine/base/Geometry.h"

namespace stage {

enum class ResolutionPolicy {
    // Design area stretched to the frame in x and y independently: no borders, no crop.
    ExactFit,
    // Uniform scale so the whole design area fits; borders on two sides.
    ShowAll,
    // Uniform scale so the frame is covered; the design area is cropped.
    NoBorder,
};

class GLView {
public:
    // The shared view of the process.
    static GLView* getInstance();

    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    // A zero width or height leaves the design resolution as it was.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The frame size until a design resolution is set.
    Size getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    bool hasDesignResolution() const { return design_.width > 0 && design_.height > 0; }

    // Design points to frame pixels.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the frame the design area is drawn into, in pixels from the bottom-left.
    Rect getViewPortRect() const { return viewport_; }
    // The part of the design area that is on screen.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // A host position (pixels, origin top-left, y down) to design points.
    Point convertFromFrame(Point pixels) const;
    // Design points to a host position (pixels, origin top-left, y down).
    Point convertToFrame(Point design) const;

private:
    GLView() = default;
    void update();

    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace stage
