/*
 * Converts dates to day numbers and back, and does its date arithmetic and validation through that
 * pair. Because serial and fromSerial are exact inverses for real dates, a change to one needs the
 * matching change in the other.
 */
#include "service/ServiceDay.h"

#include <cctype>
#include <cstdio>

// Day numbers of the proleptic Gregorian calendar, counted from 1970-01-01; pure
// arithmetic, so no time zone or daylight-saving change can shift a date.
long ServiceDay::serial() const {
    // Years are counted from March, so that a leap day falls at the very end and doesn't shift the
    // other months.
    const long y = year_ - (month_ <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days since 1 March: April is month 1 and gives (153 + 2) / 5 = 31, May gives 61.
    const long doy = (153 * (month_ + (month_ > 2 ? -3 : 9)) + 2) / 5 + day_ - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 brings 1970-01-01 to 0.
    return era * 146097 + doe - 719468;
}

ServiceDay ServiceDay::fromSerial(long z) {
    z += 719468;
    // The adjustment makes the division round down for negative numbers too, so doe stays within 0
    // to 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes out the leap days before dividing, so that the last day of a leap year isn't counted
    // into the next.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    ServiceDay out;
    out.day_ = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month_ = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year_ = static_cast<int>(yoe + era * 400 + (out.month_ <= 2 ? 1 : 0));
    return out;
}

ServiceDay ServiceDay::containing(std::time_t moment) {
    std::tm local{};
    // Uses the process's local time zone to decide which date the moment falls on.
    localtime_r(&moment, &local);
    ServiceDay out;
    out.year_ = local.tm_year + 1900;
    out.month_ = local.tm_mon + 1;
    out.day_ = local.tm_mday;
    return out;
}

bool ServiceDay::fromCompact(const std::string& text, ServiceDay& out) {
    if (text.size() != 8) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    ServiceDay day;
    // The digit check above means stoi can neither throw nor meet a sign here.
    day.year_ = std::stoi(text.substr(0, 4));
    day.month_ = std::stoi(text.substr(4, 2));
    day.day_ = std::stoi(text.substr(6, 2));
    if (day.month_ < 1 || day.month_ > 12 || day.day_ < 1 || day.day_ > 31) return false;
    // 31 February and the like come back from the round trip as another day.
    const ServiceDay check = fromSerial(day.serial());
    // "20230231" comes back as 3 March and is refused; out is left untouched.
    if (check.month_ != day.month_ || check.day_ != day.day_) return false;
    out = day;
    return true;
}

ServiceDay ServiceDay::plusDays(int days) const { return fromSerial(serial() + days); }

int ServiceDay::daysSince(const ServiceDay& other) const { return static_cast<int>(serial() - other.serial()); }

std::string ServiceDay::compact() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year_, month_, day_);
    return buffer;
}

std::string ServiceDay::dateTime(int offset, int hour, int minute, int second) const {
    // Only the date moves with the offset; the time is printed as given, without carrying hours
    // into the next day.
    const ServiceDay d = plusDays(offset);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year_, d.month_, d.day_, hour, minute,
                  second);
    return buffer;
}
