#pragma once

#include <json/value.h>

#include <mutex>
#include <random>
#include <string>

// The faults a test or a person can switch on, at start (--fault NAME=VALUE) or on a
// running service (POST /admin/fault?NAME=VALUE). Read by every request thread.
//
//   latency=MS               every answer waits MS milliseconds first
//   failure-rate=P           each answer breaks off after its header with probability P
//   token-expiry=N           a token is refused from its (N+1)th use on; 0 never
//   malformed=PATH|all       answers of paths containing PATH come back broken
//   http500=PATH|all         answers of paths containing PATH are HTTP 500
//   refuse=PATH:CODE:N       the next N requests of paths containing PATH are answered
//                            with the status CODE (EA001, EA002, 00002...) unserved
//   stall=PATH|all           requests of paths containing PATH are read and never answered
//   stall-body=PATH|all      their status line and headers go out, then nothing more
//   drip=PATH|all            their answers go out one byte a second
//   huge=PATH|all            their answers come after 100 MB of blank space (still valid JSON)
//
// An empty value (or "off") switches a fault off.
class FaultSwitches {
public:
    bool set(const std::string& name, const std::string& value, std::string& error);
    Json::Value describe() const;

    int latencyMs() const;
    int tokenExpiry() const;
    // Rolls the dice of the failure rate.
    bool dropNext();
    bool malformed(const std::string& path) const;
    bool http500(const std::string& path) const;
    // True (and `code` set) when this request is one of the refusals still due; each
    // call that answers true uses one up.
    bool refuse(const std::string& path, std::string& code);

    // How the answer to `path` is held back, the first that applies.
    enum class Hold { None, NoAnswer, AfterHeaders, Drip, Huge };
    Hold holdFor(const std::string& path) const;

private:
    static bool matches(const std::string& pattern, const std::string& path);
    // The pattern of a hold-back fault by its name; null for other names.
    std::string* holdSwitch(const std::string& name);

    mutable std::mutex mutex_;
    int latencyMs_ = 0;
    double failureRate_ = 0.0;
    int tokenExpiry_ = 0;
    std::string malformed_;
    std::string http500_;
    std::string refusePath_;
    std::string refuseCode_;
    int refuseLeft_ = 0;
    std::string stall_;
    std::string stallBody_;
    std::string drip_;
    std::string huge_;
    std::mt19937 random_{std::random_device{}()};
};
