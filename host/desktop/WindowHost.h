#pragma once
// vexo-sim --window: the frame in an SDL window scaled to fit the screen, in real time at
// the project file's frame rate. Mouse to touches, Escape or Backspace to the back key
// (Backspace deletes text while an edit box has the focus), F1 or M to the menu key,
// typed text into the focused edit box, F12 saves a screenshot; keys 1-9 answer an open
// alert, and a click on the player panel's corner closes it.

#include <string>

namespace stage {
class Renderer;
}

namespace desktop {

class HostBehaviours;
class Simulator;

// Runs until the window is closed or the app ends; returns the exit status. Screenshots
// go to `shotFolder`.
int runWindow(Simulator& sim, stage::Renderer& renderer, HostBehaviours& host, const std::string& shotFolder);

}  // namespace desktop
