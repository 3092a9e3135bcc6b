#pragma once
// The application's wall clock. Everything that reads the date or time of day goes
// through here, so that tests can fix "now".

#include <ctime>

class FClock {
public:
    // Seconds since the epoch.
    static std::time_t now();
    // Local broken-down time of `t`.
    static std::tm localTime(std::time_t t);
    // Fixes now() at `t` (tests); 0 returns to the real clock.
    static void setFixedNow(std::time_t t);

private:
    static std::time_t s_fixedNow;
};
