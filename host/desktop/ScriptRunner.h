#pragma once
// Runs a vexo-sim script: one command a line, "#" starts a comment.

#include <istream>
#include <string>

namespace desktop {

class Simulator;

struct ScriptResult {
    bool ok = true;
    int line = 0;         // the failing line
    std::string message;  // what failed, naming the line
};

ScriptResult runScript(std::istream& script, Simulator& sim);

}  // namespace desktop
