#pragma once
// The type (movie genre) of a video: the first entry of the answer's "types".

#include <json/value.h>

#include <string>

struct VideoType {
    std::string typecode;
    // The service's key is "typename", which C++ reserves.
    std::string typename_;

    void clear() { *this = VideoType(); }
    // Reads the first object of the array "types" of `owner`; empty when there is none.
    void setData(const Json::Value& owner);
    // The same for the list already found (nothing unless `types` is an array).
    void setFromList(const Json::Value* types);
};
