/*
 * Turns a body into text and, on request, JSON, either at once through read or inside a job that
 * can also store the text and run a reader over the value.
 */
#include "Classes/net/FParsedAnswer.h"

#include "Classes/net/FUtils.h"
#include "engine/io/FileUtils.h"

FParsedAnswer FParsedAnswer::read(std::vector<char> body, bool parseJson) {
    FParsedAnswer answer;
    answer.text.assign(body.begin(), body.end());
    answer.isText = answer.text.find('\0') == std::string::npos;
    if (answer.isText && parseJson) answer.isJson = FUtils::JSON::parseText(answer.text, answer.value);
    answer.body = std::move(body);
    return answer;
}

FAnswerPreparer FParsedAnswer::preparer(bool parseJson, const std::string& entryPath, ApiAheadReader reader) {
    // Captured by value, since the job may run after the caller's arguments are gone.
    return [parseJson, entryPath, reader = std::move(reader)](std::vector<char> body) -> std::shared_ptr<FPreparedAnswer> {
        auto answer = std::make_shared<FParsedAnswer>(read(std::move(body), parseJson));
        // With parseJson, the text "oops" fails to parse and is not written; without it, the same
        // text is stored.
        if (!entryPath.empty() && answer->isText && (answer->isJson || !parseJson))
            answer->stored = stage::FileUtils::getInstance().writeFileAtomically(entryPath, answer->text);
        if (reader && answer->isJson) answer->readAhead = reader(answer->value);
        return answer;
    };
}
