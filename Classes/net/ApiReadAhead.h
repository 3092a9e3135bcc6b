#pragma once
// Records a parser reads from a parsed answer before its filing: on the answer worker,
// right after the parse, so that the main thread only files them. A reader sees nothing
// but the answer (no clock, no data manager, no engine object).

#include <json/value.h>

#include <functional>
#include <memory>

struct ApiReadAhead {
    virtual ~ApiReadAhead() = default;
};

// The records of one parser, of its own type.
template <class Records>
struct ApiReadAheadOf : ApiReadAhead {
    Records records;
};

// Runs on the answer worker with the parsed answer.
using ApiAheadReader = std::function<std::shared_ptr<ApiReadAhead>(const Json::Value& result)>;
