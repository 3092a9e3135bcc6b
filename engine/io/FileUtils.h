#pragma once
// Where files are: the read-only resources (a root plus search paths under it) and the
// writable directory that holds everything the application stores on the device.
//
// One process-wide instance, used from the main thread only. Paths are POSIX paths with
// "/" as separator. Nothing here throws: a missing or unreadable file is an ordinary
// answer (an empty path, an empty buffer, false).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    static FileUtils& getInstance();

    // -- Resources --------------------------------------------------------------------
    // The folder that relative search paths and bare names are resolved against; set by
    // the host. Empty means the working directory.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }

    // A search path is a folder, absolute or relative to the resource root. Adding one
    // that is already listed does nothing.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    // In lookup order, as added without a trailing "/".
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the first regular file called `filename` in the search paths, in order,
    // then in the resource root; "" when there is none. An absolute path is returned
    // unchanged, whether or not it exists.
    std::string fullPathForFilename(const std::string& filename) const;
    // True when `filename` resolves to a regular file.
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // -- Whole-file reads (names resolved as fullPathForFilename does) ----------------
    // False, with `out` empty, when the file is missing or cannot be read.
    bool getFileData(const std::string& filename, std::vector<unsigned char>& out) const;
    // Empty when the file is missing or cannot be read.
    std::vector<unsigned char> getFileData(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // -- The writable directory -------------------------------------------------------
    // Set by the host before anything is stored. Without one, a fresh private folder
    // under the system's temporary directory is used.
    void setWritablePath(const std::string& dir);
    // Always ends with "/"; the folder is created when it is missing.
    std::string getWritablePath() const;

    // Names of the regular files directly in `dir` (no folders, no links followed), in
    // no set order; none when it cannot be read.
    std::vector<std::string> listFiles(const std::string& dir) const;

    // Removes what interrupted atomic writes of an earlier process left in the writable
    // directory and its folders one level down: files named as this class names its
    // temporary files (".NAME.tmp-XXXXXX") and last changed before this process
    // started. Anything else, and the temporary files of a write still going on in
    // another process started later, stays. Runs whenever the writable directory is set;
    // returns how many files went.
    std::size_t removeStaleTemporaryFiles() const;
    // True for a name of the form of this class's temporary files.
    static bool isTemporaryFileName(const std::string& name);

    // -- File operations (paths taken as given, never resolved) ------------------------
    // Creates the folder and any missing parents (mode 0755); true when it exists after.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;

    // Replaces `path` with `size` bytes as one step: the bytes go to a temporary file in
    // the same folder, are synced to the disk, and the temporary file is renamed over the
    // target. On any failure the call returns false and the target keeps its previous
    // content (or stays absent). The folder must exist. A write that fails is tried once
    // more after the space reliever (when one is set) has freed something.
    bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) const;
    bool writeFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes) const {
        return writeFileAtomically(path, bytes.data(), bytes.size());
    }
    bool writeFileAtomically(const std::string& path, const std::string& text) const {
        return writeFileAtomically(path, text.data(), text.size());
    }

    // Test hook that simulates a crash in the middle of a write. For every atomic write
    // the hook is asked how many of the `size` bytes for `path` reach the disk; when that
    // is fewer than `size`, the write stops there and fails, and the target is untouched.
    // An empty function turns faults off.
    using WriteFaultHook = std::function<std::size_t(const std::string& path, std::size_t size)>;
    static void setWriteFaultHook(WriteFaultHook hook);
    // Test hook called just before every step that changes which files exist: "rename",
    // "link" and "unlink", with the path the step changes, here and in the writers that
    // place files of their own (the credential key). A crash test ends the process in it.
    // What gives way when the disk is full: asked, when an atomic write fails, to free
    // `needed` bytes or more of what can be had again (the response cache), and whether
    // it freed anything. The writes it makes itself are not relieved again.
    using SpaceReliever = std::function<bool(std::size_t needed)>;
    static void setSpaceReliever(SpaceReliever reliever);

    using StepHook = std::function<void(const std::string& step, const std::string& path)>;
    static void setStepHook(StepHook hook);
    void noteStep(const std::string& step, const std::string& path) const {
        if (stepHook_) stepHook_(step, path);
    }

private:
    FileUtils() = default;
    std::string resolveSearchPath(const std::string& searchPath) const;
    bool writeOnce(const std::string& path, const void* data, std::size_t size) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    WriteFaultHook writeFaultHook_;
    StepHook stepHook_;
    SpaceReliever spaceReliever_;
    mutable bool relieving_ = false;
};

}  // namespace stage
