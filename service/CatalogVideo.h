#pragma once

#include <json/value.h>

#include <string>

// One video of the catalogue: the record every list answer carries, and what the stream
// answer checks.
struct CatalogVideo {
    Json::Value record;
    std::string onshelftime;   // "" = not scheduled
    std::string offshelftime;  // "" = open-ended
    bool withdrawn = false;    // listed, but the stream is gone
    double ratio = 1.78;
};
