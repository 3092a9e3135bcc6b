#pragma once
// A horizontal slider: a track (background), the part of the track up to the value
// (progress) and a thumb at the value.
//
// The content box is the background's size until set otherwise; a wider or narrower box
// stretches the track and the progress horizontally, and the thumb keeps its size. The
// progress shows the left part of its picture, cut at the value (its texture rectangle),
// so that its ends keep their look.
//
// Values: minimum <= value <= maximum at all times. Setting the minimum above the maximum
// raises the maximum with it (and the other way round), and the value is clamped again.
// Every change of the value, by touch or by setValue, reports ValueChanged once; setting
// the value it already has reports nothing.
//
// Touches: a touch going down on the track or on the thumb of an enabled, visible slider
// is claimed (TouchDown) and puts the value under the finger; moves follow the finger
// (also outside the box); the release reports TouchUpInside or TouchUpOutside, a cancel
// TouchCancel. The value stays where the finger left it.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Control.h"
#include "engine/nodes/Sprite.h"

namespace stage {

class ControlSlider : public Control {
public:
    // Null when a picture is missing.
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    // Null when a sprite is null. The sprites become children of the slider, which
    // anchors and places them.
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    // -- Value --------------------------------------------------------------------------
    void setMinimumValue(float minimum);
    float getMinimumValue() const { return minimum_; }
    void setMaximumValue(float maximum);
    float getMaximumValue() const { return maximum_; }
    void setValue(float value);
    float getValue() const { return value_; }
    // Where the value lies between minimum and maximum, 0..1 (0 when they are equal).
    float getFraction() const;
    // The value a point (world space) stands for: its horizontal place along the track.
    float valueForLocation(const Point& world) const;

    // -- Parts --------------------------------------------------------------------------
    Sprite* getBackgroundSprite() const { return background_.get(); }
    Sprite* getProgressSprite() const { return progress_.get(); }
    Sprite* getThumbSprite() const { return thumb_.get(); }
    // The background's picture file name (tree dumps).
    const std::string& getBackgroundFileName() const;

    void setContentSize(const Size& size) override;

    // -- Touches ------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    bool isTracking() const { return touchId_ >= 0; }

protected:
    ControlSlider();
    ~ControlSlider() override;

    void didChangeState() override;
    // Places the parts for the current size and value.
    virtual void needsLayout();

private:
    // Clamps and stores; reports ValueChanged when the stored value changed.
    void changeValue(float value);
    bool isTouchOnThumb(const Touch* touch) const;
    void releaseTouch();

    RefPtr<Sprite> background_;
    RefPtr<Sprite> progress_;
    RefPtr<Sprite> thumb_;
    Rect progressRect_;  // the progress picture's whole texture rectangle
    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    int touchId_ = -1;
};

}  // namespace stage
