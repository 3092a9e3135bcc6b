#pragma once
// Drives the running app the way a person and a host would: frames in app time, touches
// and keys in design points, and the host's own actions (push text, alert answers).
// Every command returns false with a message when it cannot be done.

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace desktop {

class Simulator {
public:
    // Called before each headless frame while transfers are in flight; waits at most
    // `ms` milliseconds of real time for network activity.
    using NetworkWait = std::function<void(int ms)>;
    // Renders the current screen into a PNG file.
    using Screenshot = std::function<bool(const std::string& path, std::string& error)>;
    // Answers the open host alert with a button.
    using AlertAnswer = std::function<bool(int index, std::string& error)>;
    // Replaces the running scene with one built from a layout file.
    using LayoutLoader = std::function<bool(const std::string& path, std::string& error)>;

    void setNetworkWait(NetworkWait wait) { networkWait_ = std::move(wait); }
    const NetworkWait& networkWait() const { return networkWait_; }
    void setScreenshot(Screenshot shot) { screenshot_ = std::move(shot); }
    void setAlertAnswer(AlertAnswer answer) { alertAnswer_ = std::move(answer); }
    void setLayoutLoader(LayoutLoader loader) { layoutLoader_ = std::move(loader); }
    // Runs after every frame (what the host does "on a later frame").
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }
    const std::function<void()>& frameHook() const { return frameHook_; }

    // One frame of app time, after waiting for the network while transfers run.
    void step();
    // One frame without waiting (real-time hosts pace themselves).
    void advance();
    void runFor(double seconds);
    // Runs until `done` holds or `timeout` seconds of app time have passed.
    bool runUntil(const std::function<bool()>& done, double timeout);
    double appTime() const;
    // The app has ended, or the process was asked to stop (stopFromSignal).
    bool ended() const;

    // For a signal handler: every run loop ends at its next frame, so the process leaves
    // through main and cleans up. Only sets a flag.
    static void stopFromSignal(int signal);
    // The signal that asked the process to stop, 0 for none.
    static int stopSignal();

    void tap(stage::Point p);
    void drag(stage::Point from, stage::Point to, double seconds, int steps);
    // A finger put down and held (for a picture of a pressed state), and lifted where it
    // rests; false when none is held, or one is already.
    bool press(stage::Point p, std::string& error);
    bool release(std::string& error);
    // A key by its native code (HostNatives::kKey...), then one frame.
    void key(int code);
    bool type(const std::string& text, std::string& error);
    // The backspace key in the edit box that has the focus.
    bool backspace(std::string& error);
    void push(const std::string& text);
    bool alertAnswer(int index, std::string& error);
    bool shot(const std::string& path, std::string& error);
    bool layout(const std::string& path, std::string& error);
    bool tree(const std::string& path, std::string& error);

    // The class of the running scene's layer, and whether a visible node of a class is on
    // screen.
    std::string runningSceneClass() const;
    bool hasVisibleNode(const std::string& className) const;

private:
    double frameSeconds() const;

    NetworkWait networkWait_;
    Screenshot screenshot_;
    AlertAnswer alertAnswer_;
    LayoutLoader layoutLoader_;
    std::function<void()> frameHook_;
    int nextTouchId_ = 1;
    // The finger of `press`, until `release`.
    int heldTouchId_ = -1;
    stage::Point heldAt_;
};

}  // namespace desktop
