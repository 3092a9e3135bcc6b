/*
 * Finds read-only resources by name, reads files whole, and replaces files so that a crash leaves
 * either the old content or the new. A resource name goes through fullPathForFilename, which tries
 * the search paths and then the root, before readAll loads the bytes. Writes take their path as
 * given and pass from writeFileAtomically to writeOnce, which fills a temporary file, syncs it and
 * renames it over the target. The writable path is set by the host or made on first use, and
 * setting it also clears temporary files older than this process.
 */
#include "engine/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/base/Log.h"

namespace stage {

namespace {

const char* kTag = "FileUtils";
const char kTempMarker[] = ".tmp-";
// mkstemp's six characters.
const std::size_t kTempSuffixLength = 6;

// When this process started, on the clock that stamps files (the coarse real-time clock),
// so that a file this process writes is never older than this.
const std::timespec kProcessStart = [] {
    std::timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}();

// Strictly earlier: seconds decide first and nanoseconds only break a tie, so equal times give
// false. (5 s, 900 ns) is before (6 s, 0 ns).
bool before(const std::timespec& a, const std::timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Owns one file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the close itself reports an error (a lost write).
    bool close() {
        if (fd_ < 0) return true;
        int rc = ::close(fd_);
        // Forgotten even when close fails, so that the destructor cannot close a number the system
        // may have given to another file since.
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

// "/a//" becomes "/a", but a lone "/" stays, since cutting it would turn the root into an empty
// path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// stat follows links, so a link to a regular file counts here, unlike in listFiles.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    // write may take fewer bytes than asked, so the loop moves on by what was taken. With 10 bytes
    // and a first write of 4, the next call gets data + 4 and size 6.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    struct stat st;
    // Asked of the open descriptor, so the answer is about the very file that is read, even if the
    // path is replaced meanwhile. Folders and devices are refused.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The size is only a hint that saves regrowth; the loop reads until end of file, so a file
    // that grows or shrinks meanwhile still loads.
    out.reserve(static_cast<std::size_t>(st.st_size));
    unsigned char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            out.clear();
            return false;
        }
        if (n == 0) return true;
        out.insert(out.end(), buffer, buffer + n);
    }
}

// Makes a rename durable: the directory entry itself is synced.
void syncDirectory(const std::string& dir) {
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// -- Resources ----------------------------------------------------------------------------

void FileUtils::setResourceRoot(const std::string& dir) { root_ = withoutTrailingSlash(dir); }

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withoutTrailingSlash(path);
    // Compared after trimming, so "img/" and "img" are one entry. A listed path keeps its place
    // even when `front` is asked for.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), p) != searchPaths_.end()) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

// Search paths are stored as given and joined to the root at lookup, so a later setResourceRoot
// moves the relative ones too. With root "/res", "img" gives "/res/img".
std::string FileUtils::resolveSearchPath(const std::string& searchPath) const {
    if (isAbsolutePath(searchPath)) return searchPath;
    if (searchPath.empty()) return root_;
    return join(root_, searchPath);
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    for (const auto& sp : searchPaths_) {
        std::string candidate = join(resolveSearchPath(sp), filename);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = join(root_, filename);
    if (isRegularFile(candidate)) return candidate;
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    // The second check matters for absolute paths, which come back from the lookup untested.
    return !path.empty() && isRegularFile(path);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// -- Whole-file reads ---------------------------------------------------------------------

bool FileUtils::getFileData(const std::string& filename, std::vector<unsigned char>& out) const {
    out.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    return readAll(path, out);
}

std::vector<unsigned char> FileUtils::getFileData(const std::string& filename) const {
    std::vector<unsigned char> out;
    getFileData(filename, out);
    return out;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> bytes;
    if (!getFileData(filename, bytes)) return "";
    return std::string(bytes.begin(), bytes.end());
}

// -- The writable directory ---------------------------------------------------------------

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? std::string() : withoutTrailingSlash(dir) + "/";
    // "/" keeps its slash when trimmed, so the added one has to go again.
    if (writablePath_ == "//") writablePath_ = "/";
    if (!writablePath_.empty() && !createDirectory(writablePath_))
        logf(LogLevel::Warn, kTag, "cannot create the writable directory %s: %s", writablePath_.c_str(),
             std::strerror(errno));
    if (!writablePath_.empty()) removeStaleTemporaryFiles();
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::vector<std::string> out;
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
    if (!d) return out;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string name = entry->d_name;
        struct stat st;
        if (::lstat(join(dir, name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(name);
    }
    return out;
}

bool FileUtils::isTemporaryFileName(const std::string& name) {
    // "." + a name of at least one byte + ".tmp-" + six letters or digits.
    const std::size_t marker = sizeof(kTempMarker) - 1;
    // The shortest match is 13 bytes: dot, one byte of name, five of marker, six of suffix. The
    // check also keeps the subtractions below from wrapping.
    if (name.size() < 2 + marker + kTempSuffixLength || name[0] != '.') return false;
    // Counted from the end, because the name itself may contain the marker. For ".a.tmp-Ab12Cd"
    // that is 13 - 6 - 5 = 2.
    const std::size_t at = name.size() - kTempSuffixLength - marker;
    if (name.compare(at, marker, kTempMarker) != 0) return false;
    for (std::size_t i = name.size() - kTempSuffixLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

std::size_t FileUtils::removeStaleTemporaryFiles() const {
    // Without a directory, or with the file-system root as one, the sweep could reach files that
    // are not the application's.
    if (writablePath_.empty() || writablePath_ == "/") return 0;
    std::vector<std::string> folders = {withoutTrailingSlash(writablePath_)};
    {
        std::unique_ptr<DIR, DirCloser> d(::opendir(folders[0].c_str()));
        while (const dirent* entry = d ? ::readdir(d.get()) : nullptr) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat st;
            const std::string path = join(folders[0], name);
            // lstat keeps links to folders out, so the sweep stays inside the writable directory.
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(path);
        }
    }
    std::size_t removed = 0;
    for (const std::string& folder : folders) {
        // listFiles returns a finished list, so deleting does not disturb a directory walk in
        // progress.
        for (const std::string& name : listFiles(folder)) {
            if (!isTemporaryFileName(name)) continue;
            const std::string path = join(folder, name);
            struct stat st;
            // A file stamped at or after the start may belong to a write still going on and stays.
            if (::lstat(path.c_str(), &st) != 0 || !before(st.st_mtim, kProcessStart)) continue;
            if (::unlink(path.c_str()) == 0) {
                ++removed;
                logf(LogLevel::Info, kTag, "removed %s, left by an interrupted write", path.c_str());
            }
        }
    }
    return removed;
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = join(tmp && *tmp ? tmp : "/tmp", "vexo-XXXXXX");
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // mkdtemp replaces the X's in the buffer in place and creates the folder for its owner
        // alone.
        if (::mkdtemp(buffer.data())) {
            writablePath_ = std::string(buffer.data()) + "/";
            logf(LogLevel::Info, kTag, "no writable directory set; using %s", writablePath_.c_str());
        } else {
            // Still a private place, never the file-system root.
            writablePath_ = join(tmp && *tmp ? tmp : "/tmp", "vexo-writable") + "/";
        }
    }
    if (!isDirectoryExist(writablePath_)) createDirectory(writablePath_);
    return writablePath_;
}

// -- File operations ----------------------------------------------------------------------

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    if (isDirectoryExist(path)) return true;
    std::string partial;
    std::size_t pos = 0;
    // Creates one level per pass. For "/a/b" the prefixes are "", skipped, then "/a" and "/a/b".
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        pos = next + 1;
    }
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) const {
    if (path.empty()) return false;
    // Called before the change, so a hook that ends the process here leaves the file in place.
    noteStep("unlink", path);
    return ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (from.empty() || to.empty()) return false;
    noteStep("rename", to);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileUtils::writeFileAtomically(const std::string& path, const void* data, std::size_t size) const {
    if (path.empty() || path.back() == '/') return false;
    if (writeOnce(path, data, size)) return true;
    // relieving_ is set while the reliever runs, so a write it makes itself that fails returns
    // here and does not call it again.
    if (!spaceReliever_ || relieving_) return false;
    relieving_ = true;
    const bool freed = spaceReliever_(size);
    relieving_ = false;
    if (!freed) return false;
    logf(LogLevel::Info, kTag, "space freed; writing %s again", path.c_str());
    return writeOnce(path, data, size);
}

bool FileUtils::writeOnce(const std::string& path, const void* data, std::size_t size) const {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    // A hidden name in the same folder, so that the final rename stays on one file system.
    std::string pattern = join(dir, "." + base + kTempMarker + "XXXXXX");
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    FileDescriptor fd(::mkstemp(tempName.data()));
    if (!fd.valid()) {
        logf(LogLevel::Warn, kTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string temp(tempName.data());
    // mkstemp makes the file private; the result should have the mode the file had, or
    // that of a newly created file.
    struct stat existing {};
    mode_t mode;
    if (::stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is changed and put back at once; it is
        // process-wide. A mask of 022 gives 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd.get(), mode);

    std::size_t allowed = size;
    if (writeFaultHook_) allowed = std::min(size, writeFaultHook_(path, size));

    const auto* bytes = static_cast<const unsigned char*>(data);
    // The sync comes before the rename; otherwise a power cut could leave the new name on a file
    // whose bytes never reached the disk. A short `allowed` makes the result false.
    bool ok = writeAll(fd.get(), bytes, allowed) && allowed == size && ::fsync(fd.get()) == 0;
    // close stands first so that it runs even after a failed write.
    ok = fd.close() && ok;
    if (ok) noteStep("rename", path);
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) {
        syncDirectory(dir);
        return true;
    }
    // A fault from the test hook is expected and not logged.
    if (allowed == size) logf(LogLevel::Warn, kTag, "cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
}

void FileUtils::setWriteFaultHook(WriteFaultHook hook) { getInstance().writeFaultHook_ = std::move(hook); }

void FileUtils::setStepHook(StepHook hook) { getInstance().stepHook_ = std::move(hook); }

void FileUtils::setSpaceReliever(SpaceReliever reliever) { getInstance().spaceReliever_ = std::move(reliever); }

}  // namespace stage
