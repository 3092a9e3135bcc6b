#pragma once
// The busy indicator: a touch-eating coloured layer with a loading picture turning in its
// centre. The application's loading box is the standard one (createLoadingBox), shown on
// top of a screen under a fixed tag (showLoadingBox).
//
// A box may carry a cancel action, for a request the user may give up on (a play that
// does not come): the back key through cancelShown runs it once, and so does a tap on the
// box once the request has been out for kTapCancelAfter (a quick second tap on what
// started it is still swallowed). The action closes the box itself.

#include <functional>
#include <string>

#include "Classes/toolkit/CCLayerNonTouch.h"
#include "engine/base/WeakRef.h"
#include "engine/nodes/Scale9Sprite.h"

class CCLayerLoading : public CCLayerNonTouch {
public:
    // The application's loading box: black at alpha 160, "images-01.png" turning once a
    // second, above everything else under its own tag.
    static constexpr int kLoadingBoxTag = 99999;
    static constexpr int kLoadingBoxZOrder = 2147483647;
    static constexpr const char* kLoadingPicture = "images-01.png";
    static constexpr float kLoadingCycle = 1.f;
    // App seconds after which a tap on the box gives up what it waits for.
    static constexpr double kTapCancelAfter = 2.0;

    // Covering the window, with no loading picture.
    static CCLayerLoading* create(const stage::Color4B& color);
    // The application's loading box, visible.
    static CCLayerLoading* createLoadingBox();
    // Shows the loading box on `parent` (once: nothing when a child with its tag exists),
    // or removes it with its children.
    static void showLoadingBox(stage::Node* parent, bool show);

    // A stretchable sprite of `file` (none when the file is missing).
    void setImgLoading(const std::string& file, float cycleDuration);
    // Shows `sprite` centred and turning once per `cycleDuration` seconds, in place of the
    // picture shown so far; null leaves the layer without a picture.
    void setImgLoading(stage::Scale9Sprite* sprite, float cycleDuration);
    stage::Scale9Sprite* getImgLoading() const { return imgLoading.get(); }
    // Turns the loading picture by a full circle every `seconds`, forever.
    void setCycleDuration(float seconds);

    // Keeps the loading picture centred.
    void setContentSize(const stage::Size& size) override;

    // -- Giving up ------------------------------------------------------------------------
    void setOnCancel(std::function<void()> cancel);
    bool hasOnCancel() const { return static_cast<bool>(onCancel_); }
    // Runs the cancel action of the loading box shown on `parent`; false (nothing done)
    // when none is shown or it has no cancel action.
    static bool cancelShown(stage::Node* parent);
    // A tap on the box gives up what it waits for, when it may.
    void onTouchEnded(stage::Touch* touch) override;

protected:
    CCLayerLoading() = default;

private:
    void centreImgLoading();

    // A child of the layer.
    stage::WeakRef<stage::Scale9Sprite> imgLoading;
    std::function<void()> onCancel_;
    double cancelSetAt_ = 0;
    // Runs the cancel action once; false when there is none.
    bool runCancel();
};
