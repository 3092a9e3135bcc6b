/*
 * Maps design coordinates onto the window's pixels and back. Setting either size reruns update(),
 * which caches the scale and the viewport; the conversions and the visible-area queries read that
 * cached state. Until both sizes are positive the scale is 1 and the viewport covers the frame.
 */
#include "engine/director/GLView.h"

#include <algorithm>

namespace stage {

GLView* GLView::getInstance() {
    static GLView view;
    return &view;
}

void GLView::setFrameSize(float width, float height) {
    frame_ = Size(width, height);
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    design_ = Size(width, height);
    policy_ = policy;
    update();
}

Size GLView::getDesignResolutionSize() const { return hasDesignResolution() ? design_ : frame_; }

void GLView::update() {
    if (!hasDesignResolution() || frame_.width <= 0 || frame_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frame_.width, frame_.height);
        return;
    }
    // For a 1920x1080 frame and a 960x640 design, sx is 2 and sy is 1.6875: ShowAll takes 1.6875,
    // NoBorder takes 2.
    float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit: scaleX_ = sx; scaleY_ = sy; break;
        case ResolutionPolicy::ShowAll: scaleX_ = scaleY_ = std::min(sx, sy); break;
        case ResolutionPolicy::NoBorder: scaleX_ = scaleY_ = std::max(sx, sy); break;
    }
    // Centring makes the offsets positive for borders and negative for cropping: in that example
    // ShowAll starts at x 150, NoBorder at y -100.
    float w = design_.width * scaleX_, h = design_.height * scaleY_;
    viewport_ = Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder || !hasDesignResolution()) return getDesignResolutionSize();
    return Size(frame_.width / scaleX_, frame_.height / scaleY_);
}

Point GLView::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder || !hasDesignResolution()) return Point();
    Size visible = getVisibleSize();
    // With NoBorder in the same example, 960x540 of the design is visible, so the origin is (0,
    // 50).
    return Point((design_.width - visible.width) / 2, (design_.height - visible.height) / 2);
}

Point GLView::convertFromFrame(Point pixels) const {
    float fromBottom = frame_.height - pixels.y;
    return Point((pixels.x - viewport_.origin.x) / scaleX_, (fromBottom - viewport_.origin.y) / scaleY_);
}

Point GLView::convertToFrame(Point design) const {
    float x = design.x * scaleX_ + viewport_.origin.x;
    float yFromBottom = design.y * scaleY_ + viewport_.origin.y;
    return Point(x, frame_.height - yFromBottom);
}

}  // namespace stage
