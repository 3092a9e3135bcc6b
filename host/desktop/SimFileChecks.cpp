/*
 * Checks the paths from the parsed options in a fixed order and stops at the first bad one, with a
 * message that gives the path's role and name. Inputs must already be there, while folders the run
 * writes into are created when missing, so a successful check can change the disk. The file system
 * queries take an error_code, so a failed query comes back as a result instead of an exception.
 */
#include "host/desktop/SimFileChecks.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

namespace {

// The three tests run from the most specific message to the least. The folder test comes before
// the opening because some platforms let a folder be opened as a file.
bool readableFile(const std::string& path, const char* what, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        error = std::string(what) + " " + path + " does not exist";
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = std::string(what) + " " + path + " is a folder, not a file";
        return false;
    }
    if (!std::ifstream(path)) {
        error = std::string(what) + " " + path + " cannot be read";
        return false;
    }
    return true;
}

bool existingFolder(const std::string& path, const char* what, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        error = std::string(what) + " " + path + (fs::exists(path, ec) ? " is not a folder" : " does not exist");
        return false;
    }
    return true;
}

// A folder the run writes into: made when missing.
bool usableFolder(const std::string& path, const char* what, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    if (fs::exists(path, ec)) {
        error = std::string(what) + " " + path + " is not a folder";
        return false;
    }
    // Makes missing parent folders as well, so "out/run1/shots" works from nothing.
    if (!fs::create_directories(path, ec)) {
        error = std::string(what) + " " + path + " cannot be made: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// An empty option was not given and is skipped. Folders made by an earlier check stay when a later
// one fails.
bool checkSimFiles(const SimOptions& options, std::string& error) {
    // "-" means standard input, so there is no file to look for.
    if (!options.script.empty() && options.script != "-" && !readableFile(options.script, "script", error))
        return false;
    if (!options.layout.empty() && !readableFile(options.layout, "layout file", error)) return false;
    if (!options.resources.empty() && !existingFolder(options.resources, "resource folder", error)) return false;
    if (!options.writable.empty() && !usableFolder(options.writable, "writable folder", error)) return false;
    if (!options.shots.empty() && !usableFolder(options.shots, "screenshot folder", error)) return false;
    if (!options.hostLog.empty()) {
        // Only the folder is checked, as the log itself need not exist yet. "logs/host.log" gives
        // "logs"; a bare "host.log" gives an empty parent, meaning the current folder, which needs
        // no check.
        fs::path folder = fs::path(options.hostLog).parent_path();
        if (!folder.empty() && !existingFolder(folder.string(), "host log folder", error)) return false;
    }
    if (!options.appLog.empty()) {
        fs::path folder = fs::path(options.appLog).parent_path();
        if (!folder.empty() && !existingFolder(folder.string(), "app log folder", error)) return false;
    }
    return true;
}

}  // namespace desktop
