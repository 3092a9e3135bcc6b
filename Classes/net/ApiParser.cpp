/*
 * Runs the stored parser into a copy of the state, so one that does not run changes nothing.
 */
#include "Classes/net/ApiParser.h"

bool ApiParser::invoke(DataBaseManager* manager, API_STATE_TOKEN_DEF& state, const Json::Value& result,
                       const std::string& tag, ApiReadAhead* ahead) const {
    if (!invoke_ || !manager) return false;
    API_STATE_TOKEN_DEF out = state;
    if (!invoke_(manager, state, result, tag, ahead, out)) return false;
    state = out;
    return true;
}
