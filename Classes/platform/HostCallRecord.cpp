/*
 * Turns the record of one bridge crossing into a JSON object, leaving out the host's answer.
 */
#include "Classes/platform/HostCallRecord.h"

const char* HostCallRecord::directionName(Direction direction) {
    return direction == Direction::ToHost ? "to-host" : "to-native";
}

Json::Value HostCallRecord::toJson() const {
    Json::Value line(Json::objectValue);
    line["dir"] = directionName(direction);
    line["class"] = classPath;
    line["method"] = method;
    line["sig"] = signature;
    // Created as an array, so a call without arguments gives [] and not null.
    Json::Value values(Json::arrayValue);
    for (const HostValue& arg : args) values.append(arg.toJson());
    line["args"] = values;
    line["found"] = found;
    return line;
}
