#pragma once
// The movie genres of the remote properties file ("vexo2"[0]."movie"): the genre grid's
// entries in grid order, each with its type code and name.

#include <string>
#include <vector>

#include <json/value.h>

struct MovieType {
    std::string code;
    std::string name;
};

// Every entry of the properties file's movie list; an entry without texts gives "".
std::vector<MovieType> movieTypesOf(const Json::Value& movieSetting);
// Entry `index`, or an empty one outside the list.
MovieType movieTypeAt(const Json::Value& movieSetting, int index);
