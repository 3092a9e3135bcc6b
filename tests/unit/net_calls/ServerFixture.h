#pragma once
// The call tests' world with the services of the settings at a loopback stand-in.

#include <gtest/gtest.h>

#include "Classes/net/ServiceSettings.h"
#include "unit/net_calls/CallFixture.h"
#include "unit/net_calls/CallServer.h"

namespace calltest {

class ServerFixture : public CallFixture {
protected:
    void SetUp() override {
        CallFixture::SetUp();
        ASSERT_GT(server.port(), 0);
        ServiceSettings settings;
        settings.ContentApiBaseUrl = server.url("/content/");
        settings.AccountApiBaseUrl = server.url("/account/");
        ServiceSettings::install(settings);
    }
    CallServer server;
};

}  // namespace calltest
