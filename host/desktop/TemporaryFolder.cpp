/*
 * Makes a uniquely named folder on construction and deletes it on destruction; path_ is the only
 * state, and empty means there is nothing to delete.
 */
#include "host/desktop/TemporaryFolder.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace desktop {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path_ = buffer.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    // The error-code overload reports failure without throwing, as a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace desktop
