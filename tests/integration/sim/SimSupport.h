#pragma once
// Runs build/vexo-sim on a script and reads back what it wrote.

#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/net/FUtils.h"
#include "integration/process/ChildProcess.h"

namespace simtest {

inline std::string sourceDir() {
    const char* d = std::getenv("VEXO_SOURCE_DIR");
    return d ? d : ".";
}

inline std::string buildDir() {
    const char* d = std::getenv("VEXO_BUILD_DIR");
    return d ? d : "build";
}

struct SimRun {
    int status = -1;  // exit status
    std::string output;  // stdout and stderr
};

// Runs vexo-sim with the demo settings and device file plus `args`, on `script`.
inline SimRun runSim(const std::string& script, const std::string& dir, const std::string& args = "") {
    std::string scriptPath = dir + "/script.txt";
    std::ofstream(scriptPath) << script;
    std::vector<std::string> argv = {buildDir() + "/vexo-sim", "--config", sourceDir() + "/config/demo.json",
                                     "--device", sourceDir() + "/config/device.json", "--writable", dir + "/writable",
                                     "--script", scriptPath};
    std::istringstream more(args);
    for (std::string arg; more >> arg;) argv.push_back(arg);
    // A sim that does not end is stopped and reported, not waited for.
    const testproc::CommandResult r = testproc::runCommand(argv);
    SimRun run;
    run.status = r.status;
    run.output = r.output + (r.message.empty() ? "" : "\n[test] " + r.message);
    return run;
}

inline Json::Value readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value out;
    FUtils::JSON::parseText(text.str(), out);
    return out;
}

// Every node of a tree dump, depth first.
inline void collect(const Json::Value& node, std::vector<Json::Value>& out) {
    if (!node.isObject()) return;
    out.push_back(node);
    for (const Json::Value& child : node["children"]) collect(child, out);
}

}  // namespace simtest
