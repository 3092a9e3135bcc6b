/*
 * Turns NAME=VALUE settings into fault state shared by the request threads. set() validates and
 * stores a setting, DemoService asks the query methods while it answers a request, and describe()
 * reports the state back under the same names. The public methods each hold mutex_ for their own
 * duration, so two successive queries may see different settings when a set() falls between them.
 * The helpers holdSwitch() and matches() take no lock: they are called with the mutex already
 * held, and it is not recursive.
 */
#include "service/FaultSwitches.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts a number only when the whole text is used up and the value lies within the bounds. out
// is written on success alone, so a rejected setting leaves the stored one in force: "50ms" stops
// at the m and changes nothing.
bool parseInt(const std::string& text, long low, long high, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an old error has
    // to be wiped first.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseRate(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The negated range test also rejects NaN, which strtod accepts and which fails both
    // comparisons.
    if (errno != 0 || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
    out = v;
    return true;
}

bool isOff(const std::string& value) { return value.empty() || value == "off"; }

}  // namespace

bool FaultSwitches::set(const std::string& name, const std::string& value, std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (name == "latency") {
        if (isOff(value)) {
            latencyMs_ = 0;
            return true;
        }
        if (parseInt(value, 0, 60000, latencyMs_)) return true;
        error = "latency takes milliseconds from 0 to 60000";
    } else if (name == "failure-rate") {
        if (isOff(value)) {
            failureRate_ = 0.0;
            return true;
        }
        if (parseRate(value, failureRate_)) return true;
        error = "failure-rate takes a probability from 0 to 1";
    } else if (name == "token-expiry") {
        if (isOff(value)) {
            tokenExpiry_ = 0;
            return true;
        }
        if (parseInt(value, 0, 1000000, tokenExpiry_)) return true;
        error = "token-expiry takes a number of calls (0 for never)";
    } else if (name == "malformed") {
        malformed_ = isOff(value) ? std::string() : value;
        return true;
    } else if (name == "http500") {
        http500_ = isOff(value) ? std::string() : value;
        return true;
    } else if (std::string* hold = holdSwitch(name)) {
        *hold = isOff(value) ? std::string() : value;
        return true;
    } else if (name == "refuse") {
        if (isOff(value)) {
            refusePath_.clear();
            refuseCode_.clear();
            refuseLeft_ = 0;
            return true;
        }
        // For queryurl:EA002:1 the colons are at 8 and 14, giving the path queryurl, the code
        // EA002 and the count 1. A further colon would land in the count, where parseInt rejects
        // it.
        const std::size_t first = value.find(':');
        const std::size_t second = first == std::string::npos ? first : value.find(':', first + 1);
        int count = 0;
        if (second != std::string::npos && first > 0 && second > first + 1 &&
            parseInt(value.substr(second + 1), 1, 1000000, count)) {
            refusePath_ = value.substr(0, first);
            refuseCode_ = value.substr(first + 1, second - first - 1);
            refuseLeft_ = count;
            return true;
        }
        error = "refuse takes PATH:CODE:COUNT, for example queryurl:EA002:1";
    } else {
        error = "unknown fault \"" + name + "\" (latency, failure-rate, token-expiry, malformed, http500, refuse, "
                "stall, stall-body, drip, huge)";
    }
    return false;
}

Json::Value FaultSwitches::describe() const {
    std::lock_guard<std::mutex> lock(mutex_);
    Json::Value out(Json::objectValue);
    out["latency"] = latencyMs_;
    out["failure-rate"] = failureRate_;
    out["token-expiry"] = tokenExpiry_;
    out["malformed"] = malformed_;
    out["http500"] = http500_;
    out["stall"] = stall_;
    out["stall-body"] = stallBody_;
    out["drip"] = drip_;
    out["huge"] = huge_;
    // Shows the refusals still due, in the form set() takes; once they are used up the fault reads
    // as empty, as if switched off.
    out["refuse"] = refuseLeft_ > 0 ? refusePath_ + ":" + refuseCode_ + ":" + std::to_string(refuseLeft_) : "";
    return out;
}

int FaultSwitches::latencyMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return latencyMs_;
}

int FaultSwitches::tokenExpiry() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tokenExpiry_;
}

bool FaultSwitches::dropNext() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The two extremes skip the generator, so 0 never drops and 1 drops each time. In between, the
    // draw changes random_, which is why this query needs the lock and cannot be const.
    if (failureRate_ <= 0.0) return false;
    if (failureRate_ >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < failureRate_;
}

bool FaultSwitches::malformed(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return matches(malformed_, path);
}

bool FaultSwitches::http500(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return matches(http500_, path);
}

bool FaultSwitches::refuse(const std::string& path, std::string& code) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (refuseLeft_ <= 0 || !matches(refusePath_, path)) return false;
    // Tested and counted down under one lock, so two simultaneous requests cannot both take the
    // last refusal.
    --refuseLeft_;
    code = refuseCode_;
    return true;
}

FaultSwitches::Hold FaultSwitches::holdFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The order decides when patterns overlap: with stall=/media/ and huge=all, a /media/ path is
    // stalled and other paths get the padding.
    if (matches(stall_, path)) return Hold::NoAnswer;
    if (matches(stallBody_, path)) return Hold::AfterHeaders;
    if (matches(drip_, path)) return Hold::Drip;
    if (matches(huge_, path)) return Hold::Huge;
    return Hold::None;
}

std::string* FaultSwitches::holdSwitch(const std::string& name) {
    if (name == "stall") return &stall_;
    if (name == "stall-body") return &stallBody_;
    if (name == "drip") return &drip_;
    if (name == "huge") return &huge_;
    return nullptr;
}

bool FaultSwitches::matches(const std::string& pattern, const std::string& path) {
    // find() locates an empty pattern in any text, so without this test a fault that is switched
    // off would hit every path.
    if (pattern.empty()) return false;
    return pattern == "all" || path.find(pattern) != std::string::npos;
}
