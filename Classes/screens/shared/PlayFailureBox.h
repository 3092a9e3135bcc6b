#pragma once
// The information box that tells the user a video cannot be played now: shown by a play
// request (live or catalogue) that failed for a reason other than a token to renew, once
// per tap. A video the service calls not yet released gets its own message.

namespace stage {
class Node;
}  // namespace stage

class PopUpBox;

class PlayFailureBox {
public:
    static constexpr const char* kTitle = "無法播放";
    static constexpr const char* kContent = "此影片目前無法播放，請稍後再試。";
    static constexpr const char* kNotReleasedTitle = "影片尚未上架";
    static constexpr const char* kNotReleasedContent = "此影片尚未開放觀看，敬請期待。";
    // Box size, as parts of the window.
    static constexpr float kWidth = 0.8f;
    static constexpr float kHeight = 0.2f;

    // The box over `frame` (the main frame), in front of everything in it; null when it
    // cannot be built or there is no frame.
    static PopUpBox* show(stage::Node* frame);
    // The same box with a message of its own.
    static PopUpBox* show(stage::Node* frame, const char* title, const char* content);
};
