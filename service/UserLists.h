#pragma once

#include <json/value.h>

#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/Catalog.h"

// Each user's favourites and play records, by group ("remind", "reserve", "limit",
// "other" for favourites; "limit", "other" for play records). Seeded from lists.json;
// deletions remove entries for the life of the process.
class UserLists {
public:
    struct Entry {
        std::string video;
        std::string when;      // added (favourites) or last played (play records)
        std::string position;  // play position, play records only
    };
    using Groups = std::vector<std::pair<std::string, std::vector<Entry>>>;

    static const std::vector<std::string>& favouriteGroups();
    static const std::vector<std::string>& playRecordGroups();

    // Dates in the file are days before `started`, the moment the service started.
    bool load(const Json::Value& file, const Catalog& catalog, std::time_t started, std::string& error);

    // The groups of a user in the order above; only `type` when it is not empty.
    Groups favourites(const std::string& cuid, const std::string& type) const;
    Groups playRecords(const std::string& cuid, const std::string& type) const;
    // Deletes every entry of each code; returns which codes were found.
    std::vector<bool> removeFavourites(const std::string& cuid, const std::vector<std::string>& codes);
    std::vector<bool> removePlayRecords(const std::string& cuid, const std::vector<std::string>& codes);

private:
    using Lists = std::map<std::string, std::vector<Entry>>;  // group -> entries
    struct User {
        Lists favourites;
        Lists playRecords;
    };

    static bool readGroups(const Json::Value& groups, const std::vector<std::string>& names, const Catalog& catalog,
                           std::time_t started, const std::string& cuid, Lists& out, std::string& error);
    static Groups select(const Lists& lists, const std::vector<std::string>& names, const std::string& type);
    static std::vector<bool> remove(Lists& lists, const std::vector<std::string>& codes);

    mutable std::mutex mutex_;
    std::map<std::string, User> users_;
};
