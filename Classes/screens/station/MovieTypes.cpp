/*
 * Walks the properties JSON level by level to the genre list, ending with an empty list at the
 * first missing level, and answers single lookups by position from that same walk.
 */
#include "Classes/screens/station/MovieTypes.h"

#include "Classes/data/JsonUtil.h"

std::vector<MovieType> movieTypesOf(const Json::Value& movieSetting) {
    std::vector<MovieType> out;
    const Json::Value* vexo2 = JsonUtil::array(movieSetting, "vexo2");
    const Json::Value* first = vexo2 ? JsonUtil::element(*vexo2, 0) : nullptr;
    const Json::Value* movies = first ? JsonUtil::array(*first, "movie") : nullptr;
    if (!movies) return out;
    for (Json::ArrayIndex i = 0; i < movies->size(); ++i) {
        MovieType type;
        if (const Json::Value* entry = JsonUtil::element(*movies, i)) {
            JsonUtil::parse(type.code, "code", *entry);
            JsonUtil::parse(type.name, "name", *entry);
        }
        // Pushed even when the entry could not be read, so positions still match the grid: an
        // unreadable entry 3 stays blank and entry 4 keeps index 4.
        out.push_back(type);
    }
    return out;
}

MovieType movieTypeAt(const Json::Value& movieSetting, int index) {
    const std::vector<MovieType> types = movieTypesOf(movieSetting);
    if (index < 0 || static_cast<std::size_t>(index) >= types.size()) return {};
    return types[static_cast<std::size_t>(index)];
}
