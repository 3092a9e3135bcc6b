#pragma once
// A temporary folder owned by one test process. Every test binary makes one at start,
// named after the program and its process id, and points TEST_TMPDIR (testing::TempDir())
// and TMPDIR (for the programs it starts) at it, so that two test runs at once, from one
// build or from two checkouts, never meet in a folder. Removed again at exit, unless a
// test failed; a later run of the same program removes it once its process is gone.

#include <string>

namespace testproc {

class ProcessTempDir {
public:
    // Makes the folder under `base` and exports it; path() is "" when that failed, and the
    // environment is then left as it was.
    ProcessTempDir(const std::string& base, const std::string& program);
    ~ProcessTempDir();
    ProcessTempDir(const ProcessTempDir&) = delete;
    ProcessTempDir& operator=(const ProcessTempDir&) = delete;

    const std::string& path() const { return path_; }
    // Leaves the folder in place at exit (what a failed test left there is worth a look).
    void keep() { kept_ = true; }

    // The folder the per-process folders are made in: TEST_TMPDIR, else TMPDIR, else /tmp.
    static std::string baseFromEnvironment();

private:
    // Folders of this program left by runs that were killed (their process is gone).
    static void removeStale(const std::string& base, const std::string& program);

    std::string path_;
    bool kept_ = false;
};

}  // namespace testproc
