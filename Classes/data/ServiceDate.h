#pragma once
// The service writes its date-times as "yyyy-mm-dd hh:mm:ss" in local time; some answers
// give only the day. These helpers turn such a text into a moment, measured against
// FClock's now.

#include <ctime>
#include <string>

class ServiceDate {
public:
    // The moment a text names. Year, month and day are the digits at 0-3, 5-6 and 8-9;
    // with 19 characters or more the time is at 11-12, 14-15 and 17-18, otherwise the day
    // counts until 23:59:59. The separators are not looked at (answers use '-' and '/').
    // False for a text shorter than 10 characters, a field that is not all digits, or a
    // field out of its range (month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-60).
    static bool toTime(const std::string& text, std::time_t& out);

    // Seconds from FClock's now until the moment of `text` (negative in the past), or
    // false when the text is not a date.
    static bool secondsFromNow(const std::string& text, long long& out);
};
