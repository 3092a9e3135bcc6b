#pragma once
// Runs build/vexo-sim on a script and reads back what it wrote.

#include <json/json.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
    std::string cmd = buildDir() + "/vexo-sim --config " + sourceDir() + "/config/demo.json --device " + sourceDir() +
                      "/config/device.json --writable " + dir + "/writable --script " + scriptPath + " " + args +
                      " 2>&1";
    SimRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

inline Json::Value readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value out;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream stream(text.str());
    Json::parseFromStream(builder, stream, &out, &errors);
    return out;
}

// Every node of a tree dump, depth first.
inline void collect(const Json::Value& node, std::vector<Json::Value>& out) {
    if (!node.isObject()) return;
    out.push_back(node);
    for (const Json::Value& child : node["children"]) collect(child, out);
}

}  // namespace simtest
