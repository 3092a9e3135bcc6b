#pragma once
// The result state of a service call, as handed to parsers and result callbacks.

enum API_STATE_TOKEN_DEF : int {
    // The answer arrived; when JSON was asked for, it parsed.
    API_STATE_SUCCESS = 1,
    // The transfer failed before any HTTP status was received.
    API_STATE_REQUEST_FAIL = 3,
    // An HTTP status other than 200.
    API_STATE_HTTP_FAIL = 4,
    // The body is not valid JSON.
    API_STATE_JSON_FAIL = 5,
    // The transfer succeeded but its body cannot be read as text.
    API_STATE_WRONG_RESPONSE = 6,
    // Set by parsers: the service reported an error or the expected data is missing.
    API_STATE_DATA_FAIL = 7,
    // Set by parsers: a good answer that must not be cached; callbacks see API_STATE_SUCCESS.
    API_STATE_SUCCESS_NO_CACHE = 10,
};
