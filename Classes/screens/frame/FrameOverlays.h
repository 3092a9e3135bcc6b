#pragma once
// What lies over the frame's content views, above its menu: the loading box, the
// first-use instruction pictures of live TV and of the menu, and the promotion detail's
// "more" button with the information box it opens.
//
// Each overlay stands once under its own tag in the frame's top layer; opening one that
// is shown does nothing, closing one that is not shown does nothing. The frame owns this
// part; the nodes are the frame's children, and the button calls the frame, which routes
// the tap here.

#include <functional>
#include <string>

#include "engine/base/WeakRef.h"

namespace stage {
class ControlButton;
}  // namespace stage

class VexoSceneMain;

class FrameOverlays {
public:
    explicit FrameOverlays(VexoSceneMain& frame) : m_frame(frame) {}

    void OpenLoadingBox(bool show);
    // Shown, with the action a tap or the back key runs to give up.
    void OpenCancellableLoadingBox(std::function<void()> cancel);
    // The back key: gives up what the loading box waits for, when it may; false when it
    // may not (or no box is shown), and the key means what it always means.
    bool cancelLoading();
    void OpenInstroLive(bool show);
    void OpenInstroMenu(bool show);
    // The promotion detail's information button, added once.
    void addMoreButton();
    // The information box of the promotion shown by the detail (view 99).
    void openPromoInfo();
    stage::ControlButton* moreButton() const { return m_pMoreButton.get(); }

private:
    // Shows or hides a picture overlay under `tag`.
    void openPictureOverlay(const std::string& file, int tag, bool show);

    // The owner; it outlives this part.
    VexoSceneMain& m_frame;
    stage::WeakRef<stage::ControlButton> m_pMoreButton;
};
