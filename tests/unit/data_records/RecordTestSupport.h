#pragma once
// Helpers shared by the record tests: JSON literals and a fixed clock in a fixed zone.

#include <gtest/gtest.h>
#include <json/reader.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"

namespace records_test {

// 2024-03-15 12:00:00 UTC, a Friday.
constexpr std::time_t kNow = 1710504000;
constexpr std::time_t kDay = 86400;

inline Json::Value json(const std::string& text) {
    Json::Value root;
    std::string error;
    const bool ok = FUtils::JSON::parseText(text, root, &error);
    EXPECT_TRUE(ok) << "fixture is not JSON: " << error << "\n" << text;
    return root;
}

// Fixes FClock's now and the local time zone for the life of the object.
class FixedClock {
public:
    explicit FixedClock(std::time_t now, const char* zone = "UTC") {
        if (const char* tz = std::getenv("TZ")) m_oldZone = tz;
        setenv("TZ", zone, 1);
        tzset();
        FClock::setFixedNow(now);
    }
    ~FixedClock() {
        FClock::setFixedNow(0);
        if (m_oldZone)
            setenv("TZ", m_oldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::optional<std::string> m_oldZone;
};

}  // namespace records_test
