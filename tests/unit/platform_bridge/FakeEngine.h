#pragma once
// Stand-ins for the application's start entry and the engine's host driver, so that the
// native entry points can be checked without an application: every call is written down.

#include <string>
#include <vector>

namespace fake_engine {

// "init 640 1136", "frame 0.5", "began 1 10 20", "key 1", "pause"...
std::vector<std::string>& calls();
// What keyDown answers.
extern bool keyTaken;

}  // namespace fake_engine
