#pragma once
// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the owner
// goes.

#include <string>

namespace desktop {

class TemporaryFolder {
public:
    // Makes "<tmp>/<prefix>XXXXXX"; path() is empty when that failed.
    explicit TemporaryFolder(const std::string& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace desktop
