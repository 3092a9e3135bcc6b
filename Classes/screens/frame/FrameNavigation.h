#pragma once
// Leaving a content view for another one: the view writes the next view number into the
// data manager, then calls replaceFrame, which replaces the running scene with a new main
// frame that builds the view of that number. The view being left stays in view under
// the transition.

class SceneBase;

namespace FrameNavigation {

// Seconds of the fade through black used by the back buttons.
inline constexpr float kBackFadeSeconds = 2.f;

// `fadeBack`: through a fade of kBackFadeSeconds instead of the quick cross-fade.
void replaceFrame(SceneBase* view, bool fadeBack = false);

}  // namespace FrameNavigation
