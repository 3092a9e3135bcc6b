#pragma once
// Hides credentials in text that is about to be logged: URLs with their query strings,
// form bodies, token answers and JSON fragments.

#include <string>
#include <string_view>

class FLogMask {
public:
    // Replaces with "***" the value of every parameter whose name contains "token",
    // "pass", "pw" or "secret" (any case): `name=value` pairs, also percent-encoded
    // ("name%3Dvalue"), and JSON-style `"name": "value"` members. Which values are hidden
    // goes by the parameter's name alone, never by what the value holds: a `name=` value
    // runs to the next "&" (or "%26" after "%3D") that another `name=` pair follows, to
    // white space or to the end of the text, so a value is cut too long rather than too
    // short.
    static std::string mask(std::string_view text);

    // True when a parameter called `name` carries a credential.
    static bool isSecretName(std::string_view name);
};
