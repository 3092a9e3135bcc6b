#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "service/Catalog.h"
#include "service/ImageEntry.h"
#include "service/NamedCode.h"
#include "service/ServiceDay.h"

// Builds the Catalog from the files of the catalogue folder: compact, hand-written data
// (names, codes, a few dates) that is expanded here into the full records the client
// reads, including the generated parts (each series' videos, every picture's code).
class CatalogLoader {
public:
    // On failure `error` names the file and the entry at fault.
    static bool load(const std::string& dir, const ServiceDay& day, Catalog& out, std::string& error);

private:
    // Everything a video record is made from.
    struct Draft {
        std::string code;
        std::string name;
        std::string subtitle;
        std::string language = "zh";
        std::string publisher = "Vexo 影音";
        std::string rating = "G";
        std::string shortIntro;
        std::string longIntro;
        std::string poster;  // image code
        int year = 0;
        int minutes = 100;
        int on = -120;        // days relative to the start day
        bool hasOff = false;  // an open-ended video has no off-shelf date
        int off = 0;
        double rank = 4.0;
        double ratio = 1.78;
        bool free = false;
        bool withdrawn = false;
        std::vector<std::string> directors;
        std::vector<std::string> actors;
        NamedCode category;
        NamedCode type;  // empty code: no type
        std::vector<NamedCode> tags;
        Json::Value episodes{Json::arrayValue};
        int ordernum = -1;
    };

    CatalogLoader(std::string dir, const ServiceDay& day, Catalog& out);

    bool read(const char* file, Json::Value& out, std::string& error);
    bool loadCategories(std::string& error);
    bool loadChannels(std::string& error);
    bool loadMovies(std::string& error);
    bool loadVideos(std::string& error);
    bool loadSeries(std::string& error);
    bool loadShelves(std::string& error);

    // Reads the date and picture members shared by every kind of catalogue entry.
    void readCommon(const Json::Value& entry, Draft& draft);
    void addVideo(const Draft& draft);
    // Registers a picture and returns its image code "<folder>/<id>.<ext>".
    std::string addImage(const std::string& folder, const std::string& id, const std::string& ext, ImageEntry entry);
    static Json::Value imageRecord(const std::string& code, const std::string& name, const char* type);
    static Json::Value despList(const std::string& shortIntro, const std::string& longIntro);
    static Json::Value namedList(const NamedCode& named, const char* codeKey, const char* nameKey);
    const std::string& person(const std::vector<std::string>& pool, std::size_t index) const;

    const std::string dir_;
    const ServiceDay day_;
    Catalog& out_;
    std::vector<std::string> directors_;
    std::vector<std::string> actors_;
};
