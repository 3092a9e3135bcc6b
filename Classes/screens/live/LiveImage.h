#pragma once
// The channel logos that ship with the application. A channel whose code is listed shows
// its built-in picture and no name on its carousel ball; every other channel shows a
// downloaded logo with its name under it.

#include <map>
#include <string>

class LiveImage {
public:
    // Channel code -> logo picture file.
    using LogoMap = std::map<std::string, std::string>;

    // Builds the table.
    static LogoMap creasteMap();
    // The table, built on first use and kept for the life of the process.
    static const LogoMap& logos();
    // The built-in picture of `channelCode`, or "" when it has none.
    static std::string logoOf(const std::string& channelCode);
};
