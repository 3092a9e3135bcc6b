#pragma once
// An answer's body read as text and, when it is text, parsed as JSON on the answer
// worker, so that the main thread only files the parsed value.

#include <json/value.h>

#include <string>

#include "Classes/net/FPreparedAnswer.h"

struct FParsedAnswer : FPreparedAnswer {
    // The body holds no NUL (stored answers are kept as text up to their first NUL, so
    // anything past one could never be served again).
    bool isText = false;
    std::string text;
    bool isJson = false;
    Json::Value value;

    // The preparer of an answer that is to be parsed (with `parseJson`) or only read.
    static FAnswerPreparer preparer(bool parseJson);
    // The same work on the calling thread.
    static FParsedAnswer read(std::vector<char> body, bool parseJson);
};
