#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/Catalog.h"
#include "service/Programme.h"
#include "service/ServiceDay.h"

// Every channel's programme guide. A day's guide is drawn from the channel's programme
// pool with a generator seeded by the channel and the date, so it is the same on every
// run: programmes of 30 to 120 minutes from midnight on, the last one running past the
// next midnight. The day the service starts on is generated at once; others when first
// asked for.
class ProgrammeGuide {
public:
    explicit ProgrammeGuide(const Catalog& catalog);

    // The programmes of a channel on a day; empty for an unknown channel.
    std::vector<Programme> day(const std::string& channelCode, const ServiceDay& day);

    static std::vector<Programme> generate(const ChannelInfo& channel, const std::vector<std::string>& pool,
                                           const std::vector<std::string>& notes, const ServiceDay& day);
    // "HH:MM:SS" of a minute of the day; minutes past midnight wrap to the next day.
    static std::string clock(int minute);

private:
    using Day = std::map<std::string, std::vector<Programme>>;  // channel code -> programmes
    static constexpr std::size_t kDaysKept = 16;

    // The day's guide, generated when missing; the caller holds the lock.
    const Day& generated(const ServiceDay& day);

    const Catalog& catalog_;
    std::mutex mutex_;
    std::map<std::string, Day> days_;  // compact date -> day
};
