#pragma once
// A private folder for one fuzzer run: the writable directory inside it, and canary files
// next to it that no input may ever reach.

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "fuzz/FuzzCheck.h"

namespace fuzzsupport {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class Sandbox {
public:
    Sandbox() {
        // In memory where the machine has it: every store write is synced to the disk.
        std::string pattern = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/vexo-fuzz-XXXXXX";
        root_ = mkdtemp(pattern.data()) ? pattern : "/tmp";
        writable_ = root_ + "/w/";
        ::mkdir(writable_.c_str(), 0755);
        // Beside and above the writable folder, where a name like "../canary" would lead.
        canaries_ = {root_ + "/canary", root_ + "/data", root_ + "/cache"};
        for (const std::string& c : canaries_) writeFile(c, "canary");
        stage::FileUtils::getInstance().setWritablePath(writable_);
    }
    ~Sandbox() {
        std::error_code ignored;
        if (root_ != "/tmp") std::filesystem::remove_all(root_, ignored);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& writable() const { return writable_; }
    // Every canary is still there, unchanged.
    void checkCanaries() const {
        for (const std::string& c : canaries_) check(readFile(c) == "canary");
    }

private:
    std::string root_;
    std::string writable_;
    std::vector<std::string> canaries_;
};

}  // namespace fuzzsupport
