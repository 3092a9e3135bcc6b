#pragma once
// The part of a test's world that the screen tests and the data manager tests share: the
// app clock fixed at kFixedNow in the UTC zone, and a private writable folder with an
// empty settings store. A fixture calls setUp in its SetUp (and returns on a fatal
// failure) and tearDown in its TearDown, which puts the zone and the clock back and
// removes the folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <unistd.h>

#include "Classes/net/FClock.h"
#include "Classes/net/FHttpClient.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

namespace testsupport {

// 2024-03-15 12:00:00 UTC, a Friday.
constexpr std::time_t kFixedNow = 1710504000;

class FixedClockAndFolder {
public:
    // The zone UTC, the clock at kFixedNow, and a new folder <test temp>/<prefix>-XXXXXX/ as
    // the writable folder, the settings store read afresh from it. A folder that cannot be made
    // fails the test fatally.
    void setUp(const std::string& prefix) {
        started_ = true;
        if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        FClock::setFixedNow(kFixedNow);

        // The test process's own temporary folder, so that two runs at once never meet.
        std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make " << pattern;
        folder_ = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(folder_);
        stage::UserDefault::getInstance().reload();
    }

    // The settings store emptied, the folder removed, the clock free and the zone as it was.
    void tearDown() {
        stage::UserDefault::getInstance().purge();
        // Files the app handed to its answer worker land before the folder goes.
        if (FHttpClient* client = FHttpClient::getExistingInstance()) client->drainWork();
        if (!folder_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder_, error);
            if (error) ADD_FAILURE() << "cannot remove " << folder_ << ": " << error.message();
            folder_.clear();
        }
        if (!started_) return;
        started_ = false;
        FClock::setFixedNow(0);
        if (oldZone_)
            setenv("TZ", oldZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        oldZone_.reset();
    }

    // The writable folder with a trailing slash; empty outside setUp and tearDown.
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::optional<std::string> oldZone_;
    // Whether setUp changed the zone and the clock.
    bool started_ = false;
};

}  // namespace testsupport
