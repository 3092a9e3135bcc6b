#pragma once
// What a real host does for each host method, done on the desktop: a "now playing" panel
// for play requests, notices for sharing and the fan page, the web view's rectangle with
// its address, the push channel's device token, alert dialogs answered by scripts or the
// keyboard, and GIF pictures converted to PNG in place. The panels are drawn over the
// app's frame in window mode and in screenshots.

#include <json/value.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class InProcessHostBridge;

namespace stage {
class Canvas;
}

namespace desktop {

class HostBehaviours {
public:
    // Installs the handlers; `device` is the device file (its "deviceToken" answers the
    // push channel).
    void install(InProcessHostBridge& bridge, const Json::Value& device);
    // Runs what the host does "on a later frame" (the device token, the player gone).
    void onFrame(double appTime);

    static constexpr const char* kAlertConfirm = "確定";
    static constexpr const char* kAlertCancel = "取消";
    // The buttons of an alert from its comma-separated list, in the app's language; one
    // confirm button when the list names none.
    static std::vector<std::string> alertButtons(const std::string& list);
    // The open alert's buttons, empty when none is open.
    std::vector<std::string> alertButtonNames() const { return alert_.open ? alert_.buttons : std::vector<std::string>(); }

    // The open alert, if any, answered with button `index` (0-based).
    bool answerAlert(int index, std::string& error);
    bool hasAlert() const { return alert_.open; }
    int alertButtonCount() const { return static_cast<int>(alert_.buttons.size()); }
    // Closes the "now playing" panel (the window's close control).
    void closePlayer();
    // The "now playing" panel is on screen: it stands for the platform's player, which
    // takes the back key while it plays.
    bool isPlayerShown() const { return player_.shown && player_.visible; }
    // True when (x, y), frame pixels from the top-left, is on the panel's close control.
    bool isOnPlayerClose(float x, float y) const;

    // Draws the host's own panels over a rendered frame.
    void drawOverlays(stage::Canvas& canvas, double appTime) const;

    // Converts the GIF file at `path` to a PNG file of the same name; false when it does
    // not read as a GIF.
    static bool convertGifToPng(const std::string& path);

private:
    // Something a panel shows changed: the next frame is drawn again.
    void panelsChanged();

    struct Player {
        bool shown = false;
        bool visible = true;
        bool inPlayerArea = false;  // the app lets the player scale into its player area
        std::string name, url, linkType;
    } player_;
    struct Notice {
        std::string text;
        double until = 0;
    } notice_;
    struct WebView {
        bool exists = false;
        bool visible = true;
        stage::Rect rect;  // device pixels, origin bottom-left
        std::string url;
    } web_;
    struct Alert {
        bool open = false;
        std::string title, message, name;
        std::vector<std::string> buttons;
    } alert_;
    std::string deviceToken_;
    bool hasDeviceToken_ = false;
    bool tokenAsked_ = false;
    bool playerGoneAsked_ = false;
    double now_ = 0;
};

}  // namespace desktop
