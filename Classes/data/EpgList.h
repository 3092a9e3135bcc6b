#pragma once
// The programme guide of one channel: the day's programmes by guide date.

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/data/EpgShow.h"

struct EpgList {
    // Guide date ("epgtime") to that day's programmes in answer order.
    std::map<std::string, std::vector<EpgShow>> epgs;

    void clear() { *this = EpgList(); }
    // Replaces the guide with the answer's "results": each object element files its
    // "epgs" (objects only) under its "epgtime".
    void setData(const Json::Value& results);

    // Replaces the programmes of `date`.
    void addEpgItem(const std::string& date, std::vector<EpgShow> shows);
    // A copy of the programmes of `date`; empty for an empty guide or date. Asking for an
    // unknown date files an empty day under it.
    std::vector<EpgShow> getEpgItem(const std::string& date);
    // Index of the programme of `date` on air now (FClock's local time): the first whose
    // `endMinute` is later than now's minute of the day; 0 when there is none.
    int getNowPlayIndex(const std::string& date) const;
};
