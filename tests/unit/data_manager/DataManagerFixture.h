#pragma once
// A fresh data manager per test, in a private writable directory with an empty settings
// store, a fixed clock in a fixed zone and a host whose device answers the test chooses.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Classes/data/DataManager.h"
#include "Classes/net/FClock.h"
#include "Classes/net/FUtils.h"
#include "Classes/platform/FDeviceInfo.h"
#include "Classes/platform/HostMethods.h"
#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "unit/support/FixedClockAndFolder.h"

namespace data_manager_test {

// 2024-03-15 12:00:00 UTC, a Friday.
constexpr std::time_t kNow = testsupport::kFixedNow;
constexpr std::time_t kDay = 86400;

// A JSON text as the dispatcher hands it over; a broken fixture fails the test.
inline Json::Value json(const std::string& text) {
    Json::Value root;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void. After a
    // parse error the caller goes on with whatever root holds.
    EXPECT_TRUE(FUtils::JSON::parseText(text, root, &error)) << "not JSON: " << error << "\n" << text;
    return root;
}

inline std::string sourceDir() {
    // Unset means the current directory, so the tests then have to be started from the source
    // root.
    const char* dir = std::getenv("VEXO_SOURCE_DIR");
    return dir ? dir : ".";
}

// An answer from tests/fixtures/data_manager.
inline Json::Value fixture(const std::string& name) {
    const std::string path = sourceDir() + "/tests/fixtures/data_manager/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::stringstream text;
    text << in.rdbuf();
    return json(text.str());
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clockAndFolder_.setUp("vexo-datamgr");
        if (HasFatalFailure()) return;

        stage::setLogSink(
            [this](stage::LogLevel, const std::string&, const std::string& message) { logs.push_back(message); });
        host = &InProcessHostBridge::installNew();
        FDeviceInfo::ResetForTests();
        dm = std::make_unique<DataManager>();
        dm->Initialize();
    }

    void TearDown() override {
        dm.reset();
        FDeviceInfo::ResetForTests();
        HostBridge::install(nullptr);
        stage::setLogSink(nullptr);
        clockAndFolder_.tearDown();
    }

    // The handler outlives this call, so it captures its value by copy. A test that does not call
    // a setter runs with a host that lacks that query.
    void setTablet(bool tablet) {
        host->setHandler(HostMethods::kDeviceTablet, [tablet](const HostBridge::Args&) { return HostValue(tablet); });
    }
    void setHostDeviceName(const std::string& name) {
        host->setHandler(HostMethods::kDeviceName, [name](const HostBridge::Args&) { return HostValue(name); });
    }
    void setInternetType(int type) {
        host->setHandler(HostMethods::kGetInternetType, [type](const HostBridge::Args&) { return HostValue(type); });
    }

    const std::string& writable() const { return clockAndFolder_.folder(); }

    InProcessHostBridge* host = nullptr;
    std::unique_ptr<DataManager> dm;
    std::vector<std::string> logs;  // every line logged during the test

private:
    testsupport::FixedClockAndFolder clockAndFolder_;
};

// The videocodes of a list, in order, separated by blanks.
template <class List>
std::string codes(const List& list) {
    std::string out;
    for (const auto& v : list.items) out += (out.empty() ? "" : " ") + v.videocode;
    return out;
}

}  // namespace data_manager_test
