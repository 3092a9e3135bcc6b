/*
 * Builds and keeps programme guides by day. A request takes the lock, and generated either finds
 * the date or fills in that day for all channels of the catalogue at once. Each channel's list
 * depends only on its inputs and a seed of code and date, so a dropped day can be rebuilt
 * identically. The catalogue is held by reference and must outlive the guide.
 */
#include "service/ProgrammeGuide.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kDay = 24 * 60;
constexpr int kShortest = 30;
constexpr int kLongest = 120;
constexpr int kStep = 15;

// A small generator of our own, so that a guide is the same with every standard library.
class SplitMix {
public:
    explicit SplitMix(const std::string& seed) {
        state_ = 1469598103934665603ull;
        // Bytes are taken as unsigned, so non-ASCII text gives the same seed whether or not char
        // is signed. Changing a constant here or in next changes every guide.
        for (unsigned char c : seed) state_ = (state_ ^ c) * 1099511628211ull;
    }
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; for n of 0 or less it returns 0 without using up a number.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

}  // namespace

ProgrammeGuide::ProgrammeGuide(const Catalog& catalog) : catalog_(catalog) {
    std::lock_guard<std::mutex> lock(mutex_);
    generated(catalog.day());
}

std::vector<Programme> ProgrammeGuide::day(const std::string& channelCode, const ServiceDay& day) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Day& d = generated(day);
    const auto it = d.find(channelCode);
    // The list is copied while the lock is held, because a later request may erase the day it came
    // from.
    return it == d.end() ? std::vector<Programme>() : it->second;
}

const ProgrammeGuide::Day& ProgrammeGuide::generated(const ServiceDay& day) {
    const std::string key = day.compact();
    const auto found = days_.find(key);
    if (found != days_.end()) return found->second;
    // Forget the earliest days first; the start day is asked for most, and comes back
    // unchanged if it is ever dropped.
    while (days_.size() >= kDaysKept) days_.erase(days_.begin());
    // Room is made before the insertion, so the new day can't be the one erased, even if it is the
    // earliest. Compact dates sort in calendar order, which puts the earliest at begin().
    Day& d = days_[key];
    for (const ChannelInfo& channel : catalog_.channels())
        d[channel.code] = generate(channel, catalog_.pool(channel.pool), catalog_.programmeNotes(), day);
    return d;
}

std::vector<Programme> ProgrammeGuide::generate(const ChannelInfo& channel, const std::vector<std::string>& pool,
                                                const std::vector<std::string>& notes, const ServiceDay& day) {
    std::vector<Programme> shows;
    if (pool.empty()) return shows;
    SplitMix random(channel.code + "/" + day.compact());
    int start = 0;
    int previous = -1;
    auto add = [&](int minutes) {
        int pick = random.below(static_cast<int>(pool.size()));
        // A repeat moves on to the next name, wrapping from the last to the first; a pool of one
        // has to repeat.
        if (pick == previous && pool.size() > 1) pick = (pick + 1) % static_cast<int>(pool.size());
        previous = pick;
        Programme p;
        p.name = pool[static_cast<std::size_t>(pick)];
        p.intro = channel.name + "播出《" + p.name + "》。" +
                  (notes.empty() ? std::string() : notes[static_cast<std::size_t>(random.below(static_cast<int>(notes.size())))]);
        char key[64];
        std::snprintf(key, sizeof key, "%s-%s-%02d%02d", channel.code.c_str(), day.compact().c_str(), start / 60,
                      start % 60);
        p.fileKey = key;
        p.startMinute = start;
        p.minutes = minutes;
        shows.push_back(std::move(p));
        start += minutes;
    };
    // Leave between 30 and 90 minutes for the last programme before midnight, which then
    // runs 30 minutes into the next day.
    while (kDay - start > kLongest - kShortest) {
        // Keeps at least 30 minutes free. With 105 left, longest is 75 and steps is 4, so the
        // choice is 30, 45, 60 or 75.
        const int longest = std::min(kLongest, kDay - start - kShortest);
        const int steps = (longest - kShortest) / kStep + 1;
        add(kShortest + kStep * random.below(steps));
    }
    // With 30 to 90 minutes left, the last programme lasts 60 to 120.
    add(kDay - start + kShortest);
    return shows;
}

std::string ProgrammeGuide::clock(int minute) {
    // Minute 1470 becomes 30 and prints as "00:30:00".
    minute %= kDay;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:00", minute / 60, minute % 60);
    return buffer;
}
