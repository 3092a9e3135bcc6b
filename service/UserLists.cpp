/*
 * Keeps users' favourites and play records in memory, filled by load() from parsed JSON and
 * checked against the catalogue. Both kinds of list have the same shape, so readGroups(), select()
 * and remove() serve both, and the public methods only choose the list and its permitted group
 * names. Those public methods hold the mutex for their whole run, and readers get copies, so a
 * later deletion cannot disturb a result already handed out.
 */
#include "service/UserLists.h"

#include <algorithm>

#include "service/CatalogJson.h"

// This order is the order of the groups in replies, and the same names are the ones load()
// accepts.
const std::vector<std::string>& UserLists::favouriteGroups() {
    static const std::vector<std::string> kGroups = {"remind", "reserve", "limit", "other"};
    return kGroups;
}

const std::vector<std::string>& UserLists::playRecordGroups() {
    static const std::vector<std::string> kGroups = {"limit", "other"};
    return kGroups;
}

bool UserLists::load(const Json::Value& file, const Catalog& catalog, std::time_t started, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A load replaces what was there. When it fails part way, the users read so far stay in the
    // map, so a false result does not mean that the lists are empty.
    users_.clear();
    if (!file.isObject()) {
        error = "lists.json: the top level must be an object";
        return false;
    }
    for (const std::string& cuid : file.getMemberNames()) {
        const Json::Value& user = file[cuid];
        if (!user.isObject()) continue;  // "comment" and the like
        User& u = users_[cuid];
        if (!readGroups(CatalogJson::object(user, "favorites"), favouriteGroups(), catalog, started, cuid,
                        u.favourites, error) ||
            !readGroups(CatalogJson::object(user, "playRecords"), playRecordGroups(), catalog, started, cuid,
                        u.playRecords, error))
            return false;
    }
    return true;
}

bool UserLists::readGroups(const Json::Value& groups, const std::vector<std::string>& names, const Catalog& catalog,
                           std::time_t started, const std::string& cuid, Lists& out, std::string& error) {
    for (const std::string& group : groups.getMemberNames()) {
        // An unlisted group has to stop the load, because select() walks the fixed names and would
        // never return its entries.
        if (std::find(names.begin(), names.end(), group) == names.end()) {
            error = "lists.json: " + cuid + " has the unknown group \"" + group + "\"";
            return false;
        }
        for (const Json::Value& e : CatalogJson::array(groups, group.c_str())) {
            Entry entry;
            entry.video = CatalogJson::text(e, "video");
            if (!catalog.video(entry.video)) {
                error = "lists.json: " + cuid + " names the unknown video \"" + entry.video + "\"";
                return false;
            }
            // An hour before the start on that day, a minute apart per entry, so that
            // "today" is already past and no two entries share a moment.
            const int days = CatalogJson::integer(e, "days", 0);
            // The day count is added, so past days are negative. For days = -2 and two entries
            // already in the group, the moment is started - 172800 - 3600 - 120 seconds. The size
            // must be read before the new entry is appended.
            const std::time_t when = started + static_cast<std::time_t>(days) * 86400 - 3600 -
                                     static_cast<std::time_t>(out[group].size()) * 60;
            std::tm local{};
            localtime_r(&when, &local);
            char text[32];
            std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
            entry.when = text;
            entry.position = CatalogJson::text(e, "at", "00:00:00");
            out[group].push_back(std::move(entry));
        }
    }
    return true;
}

UserLists::Groups UserLists::favourites(const std::string& cuid, const std::string& type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = users_.find(cuid);
    // A user who is not in the map gets the same groups as a known one, with no entries in them,
    // rather than an error.
    return select(it == users_.end() ? Lists() : it->second.favourites, favouriteGroups(), type);
}

UserLists::Groups UserLists::playRecords(const std::string& cuid, const std::string& type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = users_.find(cuid);
    return select(it == users_.end() ? Lists() : it->second.playRecords, playRecordGroups(), type);
}

UserLists::Groups UserLists::select(const Lists& lists, const std::vector<std::string>& names, const std::string& type) {
    Groups out;
    for (const std::string& group : names) {
        // An empty type keeps all groups, and a type outside the names yields an empty result. A
        // permitted group that the user lacks is still listed, with an empty vector.
        if (!type.empty() && type != group) continue;
        const auto it = lists.find(group);
        out.emplace_back(group, it == lists.end() ? std::vector<Entry>() : it->second);
    }
    return out;
}

std::vector<bool> UserLists::removeFavourites(const std::string& cuid, const std::vector<std::string>& codes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing adds an empty user when the id is new; no code is then found, and the result is
    // false for each of them.
    return remove(users_[cuid].favourites, codes);
}

std::vector<bool> UserLists::removePlayRecords(const std::string& cuid, const std::vector<std::string>& codes) {
    std::lock_guard<std::mutex> lock(mutex_);
    return remove(users_[cuid].playRecords, codes);
}

// The result has one flag per code, in the order of the codes. A code given twice yields true and
// then false if it was present, since the first pass already removed its entries.
std::vector<bool> UserLists::remove(Lists& lists, const std::vector<std::string>& codes) {
    std::vector<bool> found;
    for (const std::string& code : codes) {
        bool any = false;
        for (auto& group : lists) {
            auto& entries = group.second;
            const auto end = std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.video == code; });
            // remove_if returns the old end only when nothing matched, so the match has to be
            // noted before erase() invalidates that iterator.
            any = any || end != entries.end();
            entries.erase(end, entries.end());
        }
        found.push_back(any);
    }
    return found;
}
