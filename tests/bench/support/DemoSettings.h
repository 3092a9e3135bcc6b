#pragma once
// The demo settings of the source tree pointed at a demo service on `port`, for the
// benchmarks that run the app against one.

#include <fstream>
#include <sstream>
#include <string>

namespace benchsupport {

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes them to `path`; false when it cannot.
inline bool writeDemoSettings(const std::string& path, int port) {
    std::string text = slurp(std::string(VEXO_SOURCE_ROOT) + "/config/demo.json");
    const std::string from = "127.0.0.1:8750", to = "127.0.0.1:" + std::to_string(port);
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace benchsupport
