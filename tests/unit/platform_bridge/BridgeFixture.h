/*
 * An observer on HostBridge appends each call record to a list, and callsOf filters that list by
 * method name, so tests can check how often, in what order and with which signature the host was
 * asked.
 */
#pragma once
// A fresh in-process bridge per test, with every crossing recorded.

#include <gtest/gtest.h>

#include <vector>

#include "Classes/platform/InProcessHostBridge.h"

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InProcessHostBridge::installNew();
        HostBridge::setObserver([this](const HostCallRecord& record) { records.push_back(record); });
    }
    void TearDown() override {
        // The observer captures this fixture and must not outlive it.
        HostBridge::setObserver(nullptr);
        HostBridge::install(nullptr);
    }

    // Calls of one method, in order.
    std::vector<HostCallRecord> callsOf(const std::string& method) const {
        std::vector<HostCallRecord> calls;
        for (const HostCallRecord& r : records) {
            if (r.method == method) calls.push_back(r);
        }
        return calls;
    }

    InProcessHostBridge* host = nullptr;
    std::vector<HostCallRecord> records;
};
