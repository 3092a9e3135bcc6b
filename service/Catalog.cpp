/*
 * Answers lookups by code on the loaded catalogue and derives two JSON documents from its genres.
 * Map lookups go through one helper that returns a pointer or null, and the list methods turn null
 * into a shared empty list. The pointers and references lead into the catalogue itself, so they
 * hold as long as it lives and is not reloaded.
 */
#include "service/Catalog.h"

namespace {

// Points into the map, without a copy. The methods below call it unqualified, so a member of
// Catalog named find would hide it.
template <class Map>
const typename Map::mapped_type* find(const Map& map, const std::string& key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// Channels stay in a vector to keep their file order, so the lookup is a linear scan.
const ChannelInfo* Catalog::channel(const std::string& code) const {
    for (const ChannelInfo& c : channels_)
        if (c.code == code) return &c;
    return nullptr;
}

// Unknown and empty pools look the same to the caller; CatalogLoader uses this to refuse both with
// one test.
const std::vector<std::string>& Catalog::pool(const std::string& name) const {
    const auto* p = find(pools_, name);
    return p ? *p : emptyOf<std::vector<std::string>>();
}

const CatalogVideo* Catalog::video(const std::string& code) const { return find(videos_, code); }

const std::vector<std::string>& Catalog::videosOfCategory(const std::string& code) const {
    const auto* p = find(categoryVideos_, code);
    return p ? *p : emptyOf<std::vector<std::string>>();
}

const std::vector<Json::Value>& Catalog::episodesOfCategory(const std::string& code) const {
    const auto* p = find(categoryEpisodes_, code);
    return p ? *p : emptyOf<std::vector<Json::Value>>();
}

const std::vector<std::string>& Catalog::videosOfEpisode(const std::string& code) const {
    const auto* p = find(episodeVideos_, code);
    return p ? *p : emptyOf<std::vector<std::string>>();
}

const Genre* Catalog::genre(const std::string& code) const {
    for (const Genre& g : genres_)
        if (g.code == code) return &g;
    return nullptr;
}

const std::vector<Json::Value>& Catalog::shelvesOfCategory(const std::string& code) const {
    const auto* p = find(categoryShelves_, code);
    return p ? *p : emptyOf<std::vector<Json::Value>>();
}

// Unlike the list methods above, this passes null on, so a caller can tell an unknown shelf from
// an empty one.
const std::vector<std::string>* Catalog::videosOfShelf(const std::string& code) const {
    return find(shelfVideos_, code);
}

const ImageEntry* Catalog::image(const std::string& code) const { return find(images_, code); }

Json::Value Catalog::properties() const {
    Json::Value movie(Json::arrayValue);
    for (const Genre& g : genres_) {
        Json::Value entry(Json::objectValue);
        entry["code"] = g.code;
        entry["name"] = g.name;
        movie.append(entry);
    }
    Json::Value settings(Json::objectValue);
    settings["movie"] = movie;
    settings["servicecode"] = "vexo";
    settings["version"] = day_.compact();
    Json::Value out(Json::objectValue);
    // Appending to a member that does not exist yet makes it an array, so "vexo2" is a list with
    // this one object.
    out["vexo2"].append(settings);
    return out;
}

Json::Value Catalog::typeConf() const {
    Json::Value out(Json::arrayValue);
    for (const Genre& g : genres_) {
        Json::Value entry(Json::objectValue);
        entry["typecode"] = g.code;
        entry["typename"] = g.name;
        // The same code under which CatalogLoader files the films in categoryVideos_.
        entry["categorycode"] = "movie";
        out.append(entry);
    }
    return out;
}
