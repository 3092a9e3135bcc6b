#pragma once

#include <ctime>
#include <string>

// A calendar day in local time. The catalogue's dates are written relative to the day
// the service started, so that "coming soon" and "leaving this week" stay true whenever
// the demo runs.
class ServiceDay {
public:
    // The local day that holds `moment`.
    static ServiceDay containing(std::time_t moment);
    // Reads "YYYYMMDD"; false when the text is not a real date.
    static bool fromCompact(const std::string& text, ServiceDay& out);

    ServiceDay plusDays(int days) const;
    // Days from `other` to this day (negative when this day is earlier).
    int daysSince(const ServiceDay& other) const;

    std::string compact() const;  // "YYYYMMDD", the guide's date form
    // "YYYY-MM-DD HH:MM:SS" of the day `offset` days after this one.
    std::string dateTime(int offset, int hour, int minute, int second) const;

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

private:
    long serial() const;
    static ServiceDay fromSerial(long serial);

    int year_ = 1970;
    int month_ = 1;
    int day_ = 1;
};
