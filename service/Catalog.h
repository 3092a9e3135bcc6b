/*
 * Holds the catalogue as lists in file order plus maps keyed by code. Category, series and shelf
 * maps store video codes rather than videos, so a reader first gets the codes and then resolves
 * each with video(). Series and shelf entries are kept as ready JSON records.
 */
#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "service/CatalogVideo.h"
#include "service/ChannelInfo.h"
#include "service/Genre.h"
#include "service/ImageEntry.h"
#include "service/NamedCode.h"
#include "service/ServiceDay.h"

// The read-only sample catalogue, built once at start by CatalogLoader and then shared by
// every request thread. Lookups that miss answer null or an empty list.
class Catalog {
public:
    const ServiceDay& day() const { return day_; }

    const std::vector<ChannelInfo>& channels() const { return channels_; }
    const ChannelInfo* channel(const std::string& code) const;
    const std::vector<std::string>& pool(const std::string& name) const;
    const std::vector<std::string>& programmeNotes() const { return notes_; }

    const CatalogVideo* video(const std::string& code) const;

    const std::vector<NamedCode>& videoCategories() const { return videoCategories_; }
    const std::vector<std::string>& videosOfCategory(const std::string& code) const;
    const std::vector<Json::Value>& episodesOfCategory(const std::string& code) const;
    const std::vector<std::string>& videosOfEpisode(const std::string& code) const;

    const std::vector<Genre>& genres() const { return genres_; }
    const Genre* genre(const std::string& code) const;

    const std::vector<NamedCode>& shelfCategories() const { return shelfCategories_; }
    const std::vector<Json::Value>& shelvesOfCategory(const std::string& code) const;
    // Null for an unknown shelf.
    const std::vector<std::string>* videosOfShelf(const std::string& code) const;

    const ImageEntry* image(const std::string& code) const;

    // The remote properties file and the type configuration, derived from the genres.
    Json::Value properties() const;
    Json::Value typeConf() const;

    std::size_t videoCount() const { return videos_.size(); }
    std::size_t imageCount() const { return images_.size(); }

private:
    // The loader fills the private members directly; the public methods are all const.
    friend class CatalogLoader;

    template <class T>
    static const T& emptyOf() {
        // One constant per type T that lives until the program ends, so a reference to it stays
        // valid after the call.
        static const T kEmpty;
        return kEmpty;
    }

    ServiceDay day_;
    std::vector<ChannelInfo> channels_;
    std::map<std::string, std::vector<std::string>> pools_;
    std::vector<std::string> notes_;
    // Holds films, concerts, free clips and series parts alike, by video code. Free clips appear
    // in no category list and are found here by their code.
    std::map<std::string, CatalogVideo> videos_;
    // Read from categories.json on its own; nothing ties these entries to the keys of
    // categoryVideos_.
    std::vector<NamedCode> videoCategories_;
    std::map<std::string, std::vector<std::string>> categoryVideos_;
    std::map<std::string, std::vector<Json::Value>> categoryEpisodes_;
    // Video codes by series code, in the order of the parts.
    std::map<std::string, std::vector<std::string>> episodeVideos_;
    std::vector<Genre> genres_;
    std::vector<NamedCode> shelfCategories_;
    std::map<std::string, std::vector<Json::Value>> categoryShelves_;
    // Kept apart from the shelf records because a shelf can stand in several categories, while its
    // videos are the same in each.
    std::map<std::string, std::vector<std::string>> shelfVideos_;
    // By image code, which has the form folder/id.extension.
    std::map<std::string, ImageEntry> images_;
};
