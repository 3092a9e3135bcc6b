#pragma once
// The persisted key/value settings store: user choices and first-use flags that survive a
// restart.
//
// Values live in memory and reach the disk on flush(), which replaces the store file in
// the writable directory atomically, so a crash during a write leaves the previous store
// intact. Every value is kept as text; the typed getters read it back and fall back to
// their default when the key is absent or its text does not fit the type. Keys and values
// may hold any bytes (UTF-8, quotes, angle brackets, line breaks).
//
// The file is read on first use, and read again when the writable directory changes
// (a store belongs to its directory). A store file that cannot be read as one reads as an
// empty store, with a warning in the log; the next flush replaces it. One process-wide
// instance, used from the main thread only.

#include <map>
#include <string>

namespace stage {

class UserDefault {
public:
    static UserDefault& getInstance();

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    bool hasKey(const std::string& key);

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);

    // Writes the store to disk when it has changed since the last write. False when the
    // write failed; the changes are then still pending and the old file is unchanged.
    bool flush();

    // Forgets everything held in memory, unwritten changes included, as a restart does;
    // the next access reads the file again.
    void purge();
    // purge(), then read the file now.
    void reload();

    // The store file: the writable directory + "UserDefault.txt".
    static std::string getFilePath();

private:
    UserDefault() = default;
    void ensureLoaded();
    void load(const std::string& path);
    void set(const std::string& key, std::string value);
    const std::string* find(const std::string& key);

    std::map<std::string, std::string> values_;
    std::string loadedPath_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace stage
