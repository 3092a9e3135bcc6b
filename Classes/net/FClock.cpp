/*
 * Supplies the time, real or fixed; zero means not fixed, so the epoch itself cannot be fixed.
 */
#include "Classes/net/FClock.h"

std::time_t FClock::s_fixedNow = 0;

std::time_t FClock::now() { return s_fixedNow != 0 ? s_fixedNow : std::time(nullptr); }

std::tm FClock::localTime(std::time_t t) {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

void FClock::setFixedNow(std::time_t t) { s_fixedNow = t; }
