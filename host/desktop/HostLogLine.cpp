#include "host/desktop/HostLogLine.h"

#include "Classes/net/FLogMask.h"

namespace desktop {

namespace {

// Every text inside `value`, at any depth, with its credentials masked.
void maskSecrets(Json::Value& value) {
    if (value.isString()) {
        value = FLogMask::mask(value.asString());
    } else if (value.isArray() || value.isObject()) {
        for (Json::Value& item : value) maskSecrets(item);
    }
}

}  // namespace

Json::Value hostLogLine(const HostCallRecord& record, double appTime, bool showSecrets) {
    Json::Value line = record.toJson();
    if (!showSecrets && line.isMember("args")) maskSecrets(line["args"]);
    line["t"] = appTime;
    return line;
}

}  // namespace desktop
