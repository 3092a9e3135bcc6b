/*
 * Turns fixed-position date text into a time_t by way of local calendar fields, and from that into
 * an offset from FClock's now.
 */
#include "Classes/data/ServiceDate.h"

#include <cerrno>

#include "Classes/net/FClock.h"

namespace {

// Does no bounds check: the caller must ensure that pos + len lies within the text, as toTime does
// by testing the length first. `out` is written only on success.
bool digits(const std::string& text, std::size_t pos, std::size_t len, int& out) {
    int value = 0;
    for (std::size_t i = pos; i < pos + len; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

bool ServiceDate::toTime(const std::string& text, std::time_t& out) {
    if (text.size() < 10) return false;
    // These time defaults stay in force for texts of 10 to 18 characters.
    int year = 0, month = 0, day = 0, hour = 23, minute = 59, second = 59;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day))
        return false;
    if (text.size() >= 19 &&
        (!digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second)))
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return false;

    std::tm tm{};
    // tm counts years from 1900 and months from 0, so 2024-03 is stored as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The service does not say whether its times are summer times; take today's rule.
    tm.tm_isdst = FClock::localTime(FClock::now()).tm_isdst;
    // A result of -1 is also the valid moment one second before the epoch, so errno, zeroed
    // beforehand, tells failure from that.
    errno = 0;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && errno != 0) return false;
    out = t;
    return true;
}

bool ServiceDate::secondsFromNow(const std::string& text, long long& out) {
    std::time_t moment = 0;
    if (!toTime(text, moment)) return false;
    out = static_cast<long long>(moment) - static_cast<long long>(FClock::now());
    return true;
}
