#pragma once
// An answer's body read as text and, when it is text, parsed as JSON on the answer
// worker, so that the main thread only files the parsed value.

#include <json/value.h>

#include <memory>
#include <string>

#include "Classes/net/ApiReadAhead.h"
#include "Classes/net/FPreparedAnswer.h"

struct FParsedAnswer : FPreparedAnswer {
    // The body holds no NUL (stored answers are kept as text up to their first NUL, so
    // anything past one could never be served again).
    bool isText = false;
    std::string text;
    bool isJson = false;
    Json::Value value;
    // The text was written to the entry file it was to be kept in.
    bool stored = false;
    // What the parser's reader made of the parsed value; null without one.
    std::shared_ptr<ApiReadAhead> readAhead;

    // The preparer of an answer that is to be parsed (with `parseJson`) or only read. With
    // an `entryPath`, a text that reads (and parses, when asked) is also written there in
    // one step, as the response cache stores an answer. With a `reader`, the parsed value
    // is then read by it.
    static FAnswerPreparer preparer(bool parseJson, const std::string& entryPath = "", ApiAheadReader reader = {});
    // The same work on the calling thread, storing nothing.
    static FParsedAnswer read(std::vector<char> body, bool parseJson);
};
