#pragma once
// The host bridge of a C++ host: a table of handlers keyed by (class path, method,
// descriptor). A method without a handler is missing, exactly as a Java method that
// does not exist; the descriptor must match to the character.

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "Classes/platform/HostBridge.h"

class InProcessHostBridge : public HostBridge {
public:
    // Receives arguments that match the descriptor; answers a value of its result kind
    // (anything for a void method). An answer of another kind counts as a failed call.
    using Handler = std::function<HostValue(const Args& args)>;

    InProcessHostBridge() = default;

    // Makes a new, empty bridge the process's bridge and returns it.
    static InProcessHostBridge& installNew();

    void setHandler(const HostMethod& method, Handler handler);
    void setHandler(const std::string& classPath, const std::string& name, const std::string& signature,
                    Handler handler);
    void removeHandler(const HostMethod& method);
    bool hasHandler(const HostMethod& method) const;
    void clear() { handlers_.clear(); }

protected:
    std::optional<HostValue> invoke(const HostMethod& method, const HostSignature& signature, const Args& args,
                                    bool& found) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    static Key keyOf(const HostMethod& method) { return Key(method.classPath, method.name, method.signature); }

    std::map<Key, Handler> handlers_;
};
