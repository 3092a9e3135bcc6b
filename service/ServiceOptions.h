#pragma once

#include <string>
#include <utility>
#include <vector>

// The command line:
//   vexo-demo-service [--port N] [--catalog DIR] [--log FILE] [--fault NAME=VALUE ...]
//   vexo-demo-service --hash-password   (reads a password from standard input)
struct ServiceOptions {
    int port = 8750;
    std::string catalogDir;
    std::string logFile;
    std::vector<std::pair<std::string, std::string>> faults;
    bool hashPassword = false;
    bool help = false;

    // False with `error` on a malformed command line.
    static bool parse(int argc, const char* const* argv, ServiceOptions& out, std::string& error);
    static const char* usage();
};
