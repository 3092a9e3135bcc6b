// The remembered member: the password reaches the disk only sealed, comes back for the
// automatic sign-in, and anything that does not open reads as no password.

#include "DataManagerFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "Classes/data/CredentialStore.h"
#include "Classes/data/SettingsKeys.h"

using namespace data_manager_test;

namespace {

constexpr char kAccount[] = "member@example.com";
// Long enough that a chance match of a window in random text is out of the question.
constexpr char kPassword[] = "Tr0ub4dor&3-秘密-horse staple";

class Credentials : public DataManagerTest {
protected:
    stage::UserDefault& settings() { return stage::UserDefault::getInstance(); }
    // What the next start reads.
    void restart() { settings().purge(); }
    // Reads the bytes on disk, not the values held in memory, so a write that was never flushed
    // does not show up here.
    std::string settingsFile() const { return readFile(stage::UserDefault::getFilePath()); }
};

// Every run of 4 bytes of `secret` that occurs in `text`.
std::vector<std::string> leaks(const std::string& text, const std::string& secret) {
    std::vector<std::string> found;
    // The window moves one byte at a time, so a secret of 6 bytes gives the windows at 0, 1 and 2.
    // Writing the bound as i + 4 keeps a secret shorter than 4 bytes from wrapping size() - 4
    // round to a huge number; it simply gives no windows.
    for (std::size_t i = 0; i + 4 <= secret.size(); ++i)
        if (text.find(secret.substr(i, 4)) != std::string::npos) found.push_back(secret.substr(i, 4));
    return found;
}

TEST_F(Credentials, TheSettingsFileHoldsNoPartOfThePassword) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    const std::string file = settingsFile();
    // The account is stored in clear, so finding it proves that the file was written. An empty or
    // missing file would pass the leak check below without showing anything.
    ASSERT_NE(file.find(kAccount), std::string::npos) << "the store was not written";
    // The message is evaluated only when the check fails, so [0] is never taken from an empty
    // vector.
    EXPECT_TRUE(leaks(file, kPassword).empty()) << leaks(file, kPassword)[0];
    EXPECT_NE(settings().getStringForKey(SettingsKeys::kVexoPW), kPassword);
}

TEST_F(Credentials, ThePasswordComesBackAfterARestart) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    // Without this the getters could answer from memory, and the test would not show that the pair
    // reached the disk.
    restart();
    EXPECT_EQ(CredentialStore::getAccount(), kAccount);
    EXPECT_EQ(CredentialStore::getPassword(), kPassword);
}

// Sealing the same password twice must give different texts, so that equal passwords cannot be
// recognised by comparing stored values. The earlier text must still open after the later one was
// made.
TEST_F(Credentials, EachWriteSealsAfresh) {
    std::string first, second;
    ASSERT_TRUE(CredentialStore::seal(kPassword, first));
    ASSERT_TRUE(CredentialStore::seal(kPassword, second));
    EXPECT_NE(first, second);
    EXPECT_EQ(CredentialStore::open(first), kPassword);
    EXPECT_EQ(CredentialStore::open(second), kPassword);
}

TEST_F(Credentials, TheKeyFileIsTheOwnersOnly) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    struct stat st {};
    ASSERT_EQ(::stat(CredentialStore::getKeyFilePath().c_str(), &st), 0);
    // st_mode also carries the file type, so the mask keeps just the permission bits: 0600 is read
    // and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    // The key never goes into the settings store.
    EXPECT_TRUE(leaks(settingsFile(), readFile(CredentialStore::getKeyFilePath())).empty());
}

// A second sign-in must reuse the key file. A fresh key on each write would make every text sealed
// before it unreadable.
TEST_F(Credentials, TheKeyIsMadeOnceAndKept) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, "first"));
    const std::string key = readFile(CredentialStore::getKeyFilePath());
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, "second"));
    EXPECT_EQ(readFile(CredentialStore::getKeyFilePath()), key);
    EXPECT_EQ(CredentialStore::getPassword(), "second");
}

TEST_F(Credentials, SigningOutForgetsBoth) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    ASSERT_TRUE(CredentialStore::forgetMember());
    restart();
    // The default "unset" would come back for a missing key, so getting "" shows that signing out
    // leaves both keys in the store with empty values.
    EXPECT_EQ(settings().getStringForKey(SettingsKeys::kVexoAccount, "unset"), "");
    EXPECT_EQ(settings().getStringForKey(SettingsKeys::kVexoPW, "unset"), "");
    EXPECT_EQ(CredentialStore::getPassword(), "");
}

TEST_F(Credentials, AnEmptyPasswordIsStoredEmpty) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, ""));
    // An empty password is not sealed: the stored text is itself empty, and the default tells that
    // apart from a key that was never written.
    EXPECT_EQ(settings().getStringForKey(SettingsKeys::kVexoPW, "unset"), "");
    EXPECT_EQ(CredentialStore::getPassword(), "");
}

// One way to spoil what is stored after a sign-in. The cases that damage the key use the path
// passed to apply; the others ignore it and edit the sealed text in the settings store.
struct Damage {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(const std::string& keyFile)> apply;
    bool recoverable = true;  // a new sign-in can store a password that opens
};

class DamagedCredentials : public Credentials, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCredentials, ReadAsNoPasswordAndCanBeStoredAgain) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    // The damage comes before the restart, so the read that follows has to work from the damaged
    // files.
    GetParam().apply(CredentialStore::getKeyFilePath());
    restart();
    EXPECT_EQ(CredentialStore::getPassword(), "");
    EXPECT_EQ(CredentialStore::getAccount(), kAccount);

    if (!GetParam().recoverable) {
        // Nothing is stored that could not be read back.
        EXPECT_FALSE(CredentialStore::rememberMember(kAccount, kPassword));
        EXPECT_EQ(CredentialStore::getPassword(), "");
        return;
    }
    // Signing in again stores a password that opens.
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    restart();
    EXPECT_EQ(CredentialStore::getPassword(), kPassword);
}

// An existing file is emptied but keeps its permissions. The stream closes on return, so the bytes
// are in the file before the caller's next read.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Flushes after the edit because the test purges the store next; an unflushed edit would be lost
// and the password would open as usual.
void editSealed(const std::function<void(std::string&)>& edit) {
    stage::UserDefault& settings = stage::UserDefault::getInstance();
    std::string sealed = settings.getStringForKey(SettingsKeys::kVexoPW);
    edit(sealed);
    settings.setStringForKey(SettingsKeys::kVexoPW, sealed);
    settings.flush();
}

// KeyReplaced has the right length of 32 bytes, so a length check alone does not catch it.
// ClearText puts the password itself in the store, which must not be accepted as a sealed one.
// OtherFormat turns a "v1:" prefix into "v2:".
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCredentials,
    ::testing::Values(
        Damage{"KeyMissing", [](const std::string& key) { std::remove(key.c_str()); }},
        Damage{"KeyShort", [](const std::string& key) { writeFile(key, "short"); }},
        Damage{"KeyReplaced", [](const std::string& key) { writeFile(key, std::string(32, 'k')); }},
        Damage{"KeyIsAFolder",
               [](const std::string& key) {
                   // The file has to go first, since mkdir fails on an existing path. With a
                   // folder in its place no key file can be written, which is why this case is
                   // marked as not recoverable.
                   std::remove(key.c_str());
                   ::mkdir(key.c_str(), 0700);
               },
               false},
        Damage{"CipherFlipped",
               [](const std::string&) {
                   // Picks 'B' when the middle character is already 'A', so the text really
                   // changes while staying within the Base64 alphabet.
                   editSealed([](std::string& s) { s[s.size() / 2] = s[s.size() / 2] == 'A' ? 'B' : 'A'; });
               }},
        Damage{"Truncated", [](const std::string&) { editSealed([](std::string& s) { s.resize(10); }); }},
        Damage{"NotBase64", [](const std::string&) { editSealed([](std::string& s) { s += "!!"; }); }},
        Damage{"ClearText", [](const std::string&) { editSealed([](std::string& s) { s = kPassword; }); }},
        Damage{"OtherFormat", [](const std::string&) { editSealed([](std::string& s) { s[1] = '2'; }); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(Credentials, ANewInstallationCannotOpenAnotherInstallationsPassword) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    const std::string sealed = settings().getStringForKey(SettingsKeys::kVexoPW);
    char pattern[] = "/tmp/vexo-datamgr-other-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    stage::FileUtils::getInstance().setWritablePath(pattern);
    // Sealing anything here gives the second directory a key of its own. Without one, open would
    // fail for want of a key and not because the key is the wrong one.
    std::string own;
    ASSERT_TRUE(CredentialStore::seal("x", own));  // makes the other installation's key
    EXPECT_EQ(CredentialStore::open(sealed), "");
    stage::FileUtils::getInstance().setWritablePath(writable());
    // Back in the first directory the same text opens, so the failure above came from the key and
    // not from the text, and the second key was not held on to.
    EXPECT_EQ(CredentialStore::open(sealed), kPassword);
    // TearDown removes only the fixture's own directory, so this one has to be deleted here.
    EXPECT_EQ(std::system(("rm -rf '" + std::string(pattern) + "'").c_str()), 0);
}

TEST_F(Credentials, AStoreThatCannotBeWrittenKeepsThePreviousMemberWholeAndSaysSo) {
    ASSERT_TRUE(CredentialStore::rememberMember("before@example.com", "old secret"));
    const std::string before = settingsFile();
    // The disk is full: no write of the settings store reaches it.
    stage::FileUtils::setWriteFaultHook([](const std::string& path, std::size_t size) {
        return path == stage::UserDefault::getFilePath() ? size / 2 : size;
    });
    EXPECT_FALSE(CredentialStore::rememberMember(kAccount, kPassword));
    // A later write of another setting does not carry the new member either.
    settings().setStringForKey("other", "value");
    settings().flush();
    stage::FileUtils::setWriteFaultHook(nullptr);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(CredentialStore::getAccount(), "before@example.com");
    EXPECT_EQ(CredentialStore::getPassword(), "old secret");
    restart();
    EXPECT_EQ(CredentialStore::getAccount(), "before@example.com");
    EXPECT_EQ(CredentialStore::getPassword(), "old secret");
}

TEST_F(Credentials, ReadingMakesNoKey) {
    EXPECT_EQ(CredentialStore::getPassword(), "");
    EXPECT_EQ(CredentialStore::open("v1:AAAA"), "");
    struct stat st {};
    EXPECT_NE(::stat(CredentialStore::getKeyFilePath().c_str(), &st), 0);
}

TEST_F(Credentials, NeitherPasswordNorKeyIsLogged) {
    ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
    // The result is not needed; the call is made so that lines logged while opening are captured
    // along with those logged while sealing.
    CredentialStore::getPassword();
    for (const std::string& line : logs) EXPECT_TRUE(leaks(line, kPassword).empty()) << line;
}

}  // namespace

// Remembering a member stopped at each of its file changes in turn (the key's write, its
// link, the removal of its temporary name, the settings store's write and rename), as a
// kill would stop it: the next start sweeps up what was left, the key is whole or absent
// and has one name, and the member can be remembered again.
TEST_F(Credentials, AStopAtEachStepOfRememberingLeavesNothingBehind) {
    constexpr int kStoppedStatus = 86;
    constexpr int kMostSteps = 40;
    int stops = 0;
    for (int n = 1; n <= kMostSteps; ++n) {
        SCOPED_TRACE("stopped at step " + std::to_string(n));
        std::system(("rm -rf '" + writable() + "' && mkdir -p '" + writable() + "'").c_str());
        restart();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int count = 0;
            stage::FileUtils::setWriteFaultHook([&count, n](const std::string&, std::size_t size) {
                if (++count == n) ::_exit(kStoppedStatus);
                return size;
            });
            stage::FileUtils::setStepHook([&count, n](const std::string&, const std::string&) {
                if (++count == n) ::_exit(kStoppedStatus);
            });
            ::_exit(CredentialStore::rememberMember(kAccount, kPassword) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;  // fewer steps than that
        ASSERT_EQ(WEXITSTATUS(status), kStoppedStatus);
        ++stops;

        // The next start: what the stopped process left is older than it.
        const std::timespec past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        for (const auto& entry : std::filesystem::directory_iterator(writable()))
            ::utimensat(AT_FDCWD, entry.path().c_str(), past, AT_SYMLINK_NOFOLLOW);
        stage::FileUtils::getInstance().setWritablePath(writable());
        restart();
        for (const auto& entry : std::filesystem::directory_iterator(writable())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(stage::FileUtils::isTemporaryFileName(name)) << name;
            EXPECT_EQ(name.find("credential.key."), std::string::npos) << name;
        }
        struct stat key {};
        if (::stat(CredentialStore::getKeyFilePath().c_str(), &key) == 0) {
            EXPECT_EQ(key.st_nlink, 1u) << "the key kept a second name";
            EXPECT_EQ(key.st_size, 32) << "a key file that is not whole";
        }
        // What was stored opens, or nothing was stored; and it can be stored now.
        const std::string password = CredentialStore::getPassword();
        EXPECT_TRUE(password.empty() || password == kPassword);
        ASSERT_TRUE(CredentialStore::rememberMember(kAccount, kPassword));
        restart();
        EXPECT_EQ(CredentialStore::getPassword(), kPassword);
    }
    EXPECT_GE(stops, 4);
    EXPECT_LT(stops, kMostSteps);
}
