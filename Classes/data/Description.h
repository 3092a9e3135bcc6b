#pragma once
// The short and long introduction of a video or channel, picked out of the titled texts
// of the answer's "despList".

#include <json/value.h>

#include <string>

struct Description {
    std::string shortIntro;
    std::string longIntro;

    void clear() { *this = Description(); }
    // Reads "despList" of `owner`, the object the list belongs to. Only elements whose
    // "title" and "desp" are both texts count; a later one overwrites an earlier one.
    void setData(const Json::Value& owner);
    // The same for the list already found (nothing unless `list` is an array).
    void setFromList(const Json::Value* list);
};
