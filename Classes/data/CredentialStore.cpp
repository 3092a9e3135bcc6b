#include "Classes/data/CredentialStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "Classes/data/SettingsKeys.h"
#include "Classes/net/QVLog.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace {

constexpr char kKeyFileName[] = "credential.key";
// Marks the format of a sealed value: "v1:" + base64(nonce || secretbox ciphertext).
constexpr char kSealedPrefix[] = "v1:";
constexpr std::size_t kSealedPrefixLength = sizeof kSealedPrefix - 1;
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Key bytes that are wiped when they go out of scope.
class Key {
public:
    Key() = default;
    ~Key() { sodium_memzero(bytes_, sizeof bytes_); }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    static constexpr std::size_t size() { return crypto_secretbox_KEYBYTES; }

private:
    unsigned char bytes_[crypto_secretbox_KEYBYTES] = {};
};

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now; false when the close reported an error (data may not have reached disk).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool readAll(int fd, unsigned char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

enum class KeyFile { Loaded, Missing, Unusable };

// Reads the key file: a regular file (not a link) of exactly the key's size.
KeyFile loadKey(const std::string& path, Key& key) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return errno == ENOENT ? KeyFile::Missing : KeyFile::Unusable;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(Key::size()))
        return KeyFile::Unusable;
    // Someone widened its mode: the key is still ours, narrow it again.
    if ((st.st_mode & 0077) != 0) ::fchmod(fd.get(), 0600);
    return readAll(fd.get(), key.data(), Key::size()) ? KeyFile::Loaded : KeyFile::Unusable;
}

void syncDirectory(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.ok()) ::fsync(fd.get());
}

// Makes a new key and puts it in place as one step: written and synced under a temporary
// name, then linked to the key name (which fails if another writer got there first) or,
// when `replace`, renamed over an unusable key file. The temporary name is the file
// layer's own, so that what a kill leaves here (the file, or a second link to the key) is
// swept up at the next start like any interrupted write.
bool createKey(const std::string& dir, const std::string& path, bool replace, Key& key) {
    randombytes_buf(key.data(), Key::size());
    const std::string pattern = dir + "." + kKeyFileName + ".tmp-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    Fd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.ok()) return false;
    const std::string tempPath(temp.data());
    const bool written = ::fchmod(fd.get(), 0600) == 0 && writeAll(fd.get(), key.data(), Key::size()) &&
                         ::fsync(fd.get()) == 0 && fd.close();
    const stage::FileUtils& files = stage::FileUtils::getInstance();
    bool placed = false;
    if (written) {
        files.noteStep(replace ? "rename" : "link", path);
        placed = replace ? ::rename(tempPath.c_str(), path.c_str()) == 0 : ::link(tempPath.c_str(), path.c_str()) == 0;
    }
    files.noteStep("unlink", tempPath);
    ::unlink(tempPath.c_str());
    if (placed) syncDirectory(dir);
    return placed;
}

// This installation's key, created on first use.
bool obtainKey(bool create, Key& key) {
    if (!sodiumReady()) return false;
    const std::string dir = stage::FileUtils::getInstance().getWritablePath();
    const std::string path = CredentialStore::getKeyFilePath();
    const KeyFile state = loadKey(path, key);
    if (state == KeyFile::Loaded) return true;
    if (!create) return false;
    // What an unusable key sealed cannot be opened any more; a fresh key loses nothing.
    if (createKey(dir, path, state == KeyFile::Unusable, key)) return true;
    // Another writer may have placed its key between our look and our link.
    if (state == KeyFile::Missing && loadKey(path, key) == KeyFile::Loaded) return true;
    QVLog("CredentialStore: no key file in %s", dir.c_str());
    return false;
}

}  // namespace

std::string CredentialStore::getKeyFilePath() {
    return stage::FileUtils::getInstance().getWritablePath() + kKeyFileName;
}

bool CredentialStore::seal(const std::string& password, std::string& sealed) {
    sealed.clear();
    if (password.empty()) return true;
    Key key;
    if (!obtainKey(true, key)) return false;

    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    if (crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                              reinterpret_cast<const unsigned char*>(password.data()), password.size(), nonce,
                              key.data()) != 0)
        return false;

    std::vector<char> text(sodium_base64_ENCODED_LEN(box.size(), kBase64Variant));
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64Variant);
    sealed = kSealedPrefix;
    sealed += text.data();
    return true;
}

std::string CredentialStore::open(const std::string& sealed) {
    if (sealed.compare(0, kSealedPrefixLength, kSealedPrefix) != 0) return std::string();
    const char* encoded = sealed.data() + kSealedPrefixLength;
    const std::size_t encodedLength = sealed.size() - kSealedPrefixLength;
    if (!sodiumReady()) return std::string();

    std::vector<unsigned char> box(encodedLength / 4 * 3 + 3);
    std::size_t boxLength = 0;
    const char* end = nullptr;
    if (sodium_base642bin(box.data(), box.size(), encoded, encodedLength, nullptr, &boxLength, &end, kBase64Variant) !=
            0 ||
        end != encoded + encodedLength || boxLength < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::string();

    Key key;
    if (!obtainKey(false, key)) return std::string();
    const std::size_t cipherLength = boxLength - crypto_secretbox_NONCEBYTES;
    std::vector<unsigned char> plain(cipherLength - crypto_secretbox_MACBYTES + 1);
    if (crypto_secretbox_open_easy(plain.data(), box.data() + crypto_secretbox_NONCEBYTES, cipherLength, box.data(),
                                   key.data()) != 0)
        return std::string();
    std::string password(reinterpret_cast<const char*>(plain.data()), cipherLength - crypto_secretbox_MACBYTES);
    sodium_memzero(plain.data(), plain.size());
    return password;
}

bool CredentialStore::rememberMember(const std::string& account, const std::string& password) {
    std::string sealed;
    if (!seal(password, sealed)) return false;
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    const std::string previousAccount = settings.getStringForKey(SettingsKeys::kVexoAccount, "");
    const std::string previousSealed = settings.getStringForKey(SettingsKeys::kVexoPW, "");
    settings.setStringForKey(SettingsKeys::kVexoAccount, account);
    settings.setStringForKey(SettingsKeys::kVexoPW, sealed);
    if (settings.flush()) return true;
    // The store on the disk is as it was; so is the one in memory, so that a later write
    // of another setting does not put a half-remembered member there.
    settings.setStringForKey(SettingsKeys::kVexoAccount, previousAccount);
    settings.setStringForKey(SettingsKeys::kVexoPW, previousSealed);
    QVLog("CredentialStore: the member could not be remembered on this device");
    return false;
}

bool CredentialStore::forgetMember() {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    settings.setStringForKey(SettingsKeys::kVexoAccount, "");
    settings.setStringForKey(SettingsKeys::kVexoPW, "");
    return settings.flush();
}

std::string CredentialStore::getAccount() {
    return stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoAccount, "");
}

std::string CredentialStore::getPassword() {
    return open(stage::UserDefault::getInstance().getStringForKey(SettingsKeys::kVexoPW, ""));
}
