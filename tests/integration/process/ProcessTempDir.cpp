/*
 * Makes the folder of one test process and clears away those of dead ones. The constructor first
 * removes stale folders, then creates its own and exports it; the destructor deletes it unless it
 * was kept. The process id in the folder's name links the two halves, as it tells a later run
 * whose folder it is.
 */
#include "integration/process/ProcessTempDir.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testproc {
namespace {

// "<program>-<pid>-XXXXXX": the pid of a folder's owner, or 0 when the name is not ours.
pid_t ownerOf(const std::string& name, const std::string& program) {
    const std::string prefix = program + "-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string rest = name.substr(prefix.size());
    const size_t dash = rest.find('-');
    // For "4711-Ab12Cd" the dash is at 4 and the size is 4 + 7 = 11: the dash and six characters.
    if (dash == std::string::npos || dash == 0 || rest.size() != dash + 7) return 0;
    pid_t pid = 0;
    for (size_t i = 0; i < dash; ++i) {
        // Checked before multiplying, this bound keeps the number within 32 bits.
        if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}

// Signal 0 only asks whether the process exists; EPERM means it does, under another user.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string ProcessTempDir::baseFromEnvironment() {
    for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "/tmp";
}

ProcessTempDir::ProcessTempDir(const std::string& base, const std::string& program) {
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    removeStale(base, program);
    std::string pattern = base + "/" + program + "-" + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp writes the final name into this buffer, so it must be writable and end in a null.
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) return;
    path_ = buffer.data();
    ::setenv("TEST_TMPDIR", path_.c_str(), 1);
    ::setenv("TMPDIR", path_.c_str(), 1);
}

ProcessTempDir::~ProcessTempDir() {
    if (path_.empty() || kept_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ProcessTempDir::removeStale(const std::string& base, const std::string& program) {
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const pid_t owner = ownerOf(entry.path().filename().string(), program);
        // Collected first, because deleting entries during the iteration could disturb it.
        if (owner > 0 && owner != ::getpid() && !alive(owner)) stale.push_back(entry.path());
    }
    std::error_code ignored;
    for (const auto& path : stale) std::filesystem::remove_all(path, ignored);
}

}  // namespace testproc
