#pragma once
// The one way from the library to its host: "call the static method NAME with descriptor
// SIG of class PATH with these arguments, or give me the fallback when it is missing".
// A class or method that cannot be found, arguments that do not fit the descriptor and a
// call that fails in the host all give the fallback; nothing is thrown.
//
// One bridge serves the process: the JNI bridge once a Java VM has loaded the library,
// otherwise an in-process bridge whose methods a C++ host supplies. An optional observer
// hears of every host call and of every native entry point the host calls.
//
// Like the rest of the library, the bridge is used from the main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/platform/HostCallRecord.h"
#include "Classes/platform/HostMethod.h"
#include "Classes/platform/HostSignature.h"
#include "Classes/platform/HostValue.h"

class HostBridge {
public:
    using Args = std::vector<HostValue>;
    using Observer = std::function<void(const HostCallRecord& record)>;

    virtual ~HostBridge() = default;

    // -- Calls ------------------------------------------------------------------------
    // The host's answer (void for a void method), or null when the call did not happen.
    std::optional<HostValue> tryCall(const HostMethod& method, const Args& args = {});

    void callVoid(const HostMethod& method, const Args& args = {});
    bool callBool(const HostMethod& method, const Args& args, bool fallback);
    int callInt(const HostMethod& method, const Args& args, int fallback);
    float callFloat(const HostMethod& method, const Args& args, float fallback);
    std::string callString(const HostMethod& method, const Args& args, std::string fallback = std::string());

    // -- The process's bridge ---------------------------------------------------------
    // The installed bridge; an empty in-process bridge when none has been installed.
    static HostBridge& current();
    // Replaces the process's bridge (null: back to an empty in-process bridge). A bridge
    // replaced while one of its calls is running lives until that call has returned.
    static void install(std::unique_ptr<HostBridge> bridge);

    // -- Observation ------------------------------------------------------------------
    // An empty function removes the observer.
    static void setObserver(Observer observer);
    // Native entry points call this before they act.
    static void reportToNative(const HostMethod& entry, Args args);

protected:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Runs a call whose arguments already match `signature`. Sets `found` once the
    // method has been found; returns null when the call did not happen or failed.
    virtual std::optional<HostValue> invoke(const HostMethod& method, const HostSignature& signature,
                                            const Args& args, bool& found) = 0;

private:
    static void report(HostCallRecord record);
};
