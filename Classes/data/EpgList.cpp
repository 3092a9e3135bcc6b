/*
 * Files a channel's programmes by guide date, then looks them up by date or by the current local
 * minute.
 */
#include "Classes/data/EpgList.h"

#include "Classes/data/JsonUtil.h"
#include "Classes/net/FClock.h"

void EpgList::setData(const Json::Value& results) {
    epgs.clear();
    if (!results.isArray()) return;
    for (const Json::Value& day : results) {
        if (!day.isObject()) continue;
        std::string date;
        JsonUtil::parse(date, "epgtime", day);
        // A date that occurs twice keeps only its later day, since filing replaces.
        addEpgItem(date, JsonUtil::list<EpgShow>(day, "epgs"));
    }
}

void EpgList::addEpgItem(const std::string& date, std::vector<EpgShow> shows) {
    epgs[date] = std::move(shows);
}

std::vector<EpgShow> EpgList::getEpgItem(const std::string& date) {
    if (epgs.empty() || date.empty()) return {};
    return epgs[date];
}

int EpgList::getNowPlayIndex(const std::string& date) const {
    const auto day = epgs.find(date);
    if (day == epgs.end()) return 0;
    const std::tm now = FClock::localTime(FClock::now());
    const int minute = now.tm_hour * 60 + now.tm_min;
    const std::vector<EpgShow>& shows = day->second;
    // The end is exclusive: at 10:30 the minute is 630, so a show ending at 630 is passed over and
    // the next one chosen.
    for (std::size_t i = 0; i < shows.size(); ++i)
        if (shows[i].endMinute > minute) return static_cast<int>(i);
    return 0;
}
