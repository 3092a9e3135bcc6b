/*
 * Answers host calls from a table of C++ functions. HostBridge checks the arguments before invoke
 * and the answer after it, so invoke only looks up the handler, marks the method as found and runs
 * it.
 */
#include "Classes/platform/InProcessHostBridge.h"

#include <memory>

InProcessHostBridge& InProcessHostBridge::installNew() {
    auto bridge = std::make_unique<InProcessHostBridge>();
    // Taken before the move, which leaves the pointer null. The reference is good until the
    // installed bridge is replaced and freed.
    InProcessHostBridge& installed = *bridge;
    HostBridge::install(std::move(bridge));
    return installed;
}

void InProcessHostBridge::setHandler(const HostMethod& method, Handler handler) {
    handlers_[keyOf(method)] = std::move(handler);
}

void InProcessHostBridge::setHandler(const std::string& classPath, const std::string& name,
                                     const std::string& signature, Handler handler) {
    handlers_[Key(classPath, name, signature)] = std::move(handler);
}

void InProcessHostBridge::removeHandler(const HostMethod& method) { handlers_.erase(keyOf(method)); }

bool InProcessHostBridge::hasHandler(const HostMethod& method) const {
    return handlers_.count(keyOf(method)) != 0;
}

std::optional<HostValue> InProcessHostBridge::invoke(const HostMethod& method, const HostSignature&,
                                                     const Args& args, bool& found) {
    auto it = handlers_.find(keyOf(method));
    // An entry with an empty function counts as missing, although hasHandler answers true for it.
    if (it == handlers_.end() || !it->second) return std::nullopt;
    found = true;
    // A copy: the handler may change the table, its own entry included, while it runs.
    Handler handler = it->second;
    return handler(args);
}
