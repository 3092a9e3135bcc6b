/*
 * Checks, runs and records calls to host methods, and keeps the one bridge that carries them.
 * tryCall parses the descriptor, checks the arguments against it, hands the call to the virtual
 * invoke and checks the kind of the answer; the typed calls turn its null into the caller's
 * fallback. The bridge, the replaced bridges, the call depth and the observer live in one state
 * shared by all instances. Host calls and native entry points both end in report, which hands the
 * record to the observer.
 */
#include "Classes/platform/HostBridge.h"

#include "Classes/platform/InProcessHostBridge.h"
#include "engine/base/Log.h"

namespace {

const char kTag[] = "HostBridge";

// The process's bridge and observer. A host method may call back into the library,
// which may install another bridge; the replaced one is kept until the outermost call
// has unwound, since its invoke() is still on the stack.
struct BridgeState {
    std::unique_ptr<HostBridge> bridge;
    std::vector<std::unique_ptr<HostBridge>> retired;
    int callDepth = 0;
    HostBridge::Observer observer;
};

// Built on first use, so code that runs before main can already install a bridge.
BridgeState& state() {
    static BridgeState s;
    return s;
}

// Example: a call raises the depth to 1, the host method calls back for 2 and installs a bridge
// there. The inner return leaves 1 and keeps the old bridge; the outer return reaches 0 and frees
// it.
class CallDepthGuard {
public:
    CallDepthGuard() { ++state().callDepth; }
    ~CallDepthGuard() {
        if (--state().callDepth == 0) state().retired.clear();
    }
    CallDepthGuard(const CallDepthGuard&) = delete;
    CallDepthGuard& operator=(const CallDepthGuard&) = delete;
};

std::string describe(const HostMethod& method) {
    return std::string(method.classPath) + "." + method.name + method.signature;
}

}  // namespace

std::optional<HostValue> HostBridge::tryCall(const HostMethod& method, const Args& args) {
    // Declared first, so destroyed last. This very bridge may be freed at that point, so the typed
    // calls must not touch its members after tryCall has returned.
    CallDepthGuard guard;
    bool found = false;
    std::optional<HostValue> result;
    std::optional<HostSignature> signature = HostSignature::parse(method.signature);
    if (!signature) {
        stage::log(stage::LogLevel::Error, kTag, "descriptor the bridge cannot carry: " + describe(method));
    } else if (!signature->accepts(args)) {
        stage::log(stage::LogLevel::Error, kTag, "arguments do not fit " + describe(method));
    } else {
        result = invoke(method, *signature, args, found);
        // Whatever a void method answers becomes void; null, a call that did not succeed, stays
        // null.
        if (result && signature->result() == HostValue::Kind::Void) {
            result = HostValue();
        } else if (result && result->kind() != signature->result()) {
            stage::log(stage::LogLevel::Error, kTag,
                       std::string("host answered ") + HostValue::kindName(result->kind()) + " to " + describe(method));
            result.reset();
        }
    }
    // Refused calls are reported too, with found still false.
    if (state().observer) {
        HostCallRecord record;
        record.direction = HostCallRecord::Direction::ToHost;
        record.classPath = method.classPath;
        record.method = method.name;
        record.signature = method.signature;
        record.args = args;
        record.found = found;
        if (result) record.result = *result;
        report(std::move(record));
    }
    return result;
}

void HostBridge::callVoid(const HostMethod& method, const Args& args) { tryCall(method, args); }

bool HostBridge::callBool(const HostMethod& method, const Args& args, bool fallback) {
    std::optional<HostValue> result = tryCall(method, args);
    return result ? result->asBool(fallback) : fallback;
}

int HostBridge::callInt(const HostMethod& method, const Args& args, int fallback) {
    std::optional<HostValue> result = tryCall(method, args);
    return result ? result->asInt(fallback) : fallback;
}

float HostBridge::callFloat(const HostMethod& method, const Args& args, float fallback) {
    std::optional<HostValue> result = tryCall(method, args);
    return result ? result->asFloat(fallback) : fallback;
}

std::string HostBridge::callString(const HostMethod& method, const Args& args, std::string fallback) {
    std::optional<HostValue> result = tryCall(method, args);
    // asString would give an empty text for another kind and hide the fallback; an empty String
    // answer is returned as it is.
    if (!result || result->kind() != HostValue::Kind::String) return fallback;
    return result->asString();
}

HostBridge& HostBridge::current() {
    BridgeState& s = state();
    if (!s.bridge) s.bridge = std::make_unique<InProcessHostBridge>();
    return *s.bridge;
}

void HostBridge::install(std::unique_ptr<HostBridge> bridge) {
    BridgeState& s = state();
    // Outside a call nothing is kept, and the assignment below frees the old bridge at once.
    if (s.callDepth > 0 && s.bridge) s.retired.push_back(std::move(s.bridge));
    s.bridge = std::move(bridge);
}

void HostBridge::setObserver(Observer observer) { state().observer = std::move(observer); }

void HostBridge::reportToNative(const HostMethod& entry, Args args) {
    if (!state().observer) return;
    HostCallRecord record;
    record.direction = HostCallRecord::Direction::ToNative;
    record.classPath = entry.classPath;
    record.method = entry.name;
    record.signature = entry.signature;
    record.args = std::move(args);
    record.found = true;
    report(std::move(record));
}

void HostBridge::report(HostCallRecord record) {
    // A copy, so that an observer may replace itself while it runs.
    Observer observer = state().observer;
    if (observer) observer(record);
}
