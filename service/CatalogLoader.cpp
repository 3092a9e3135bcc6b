/*
 * Builds the catalogue from six JSON files in one directory. Each step reads its file, checks the
 * entries and writes straight into the Catalog; films, concerts, free clips and series parts first
 * become a Draft, which addVideo() turns into the stored video and its JSON record. The order of
 * the steps matters: the film step reads the people lists that the video and series steps draw
 * from, and shelves come last because they may name only videos already loaded. The first bad
 * entry ends the load with an error naming the file.
 */
#include "service/CatalogLoader.h"

#include <cstdio>
#include <utility>

#include "service/CatalogJson.h"

namespace {

// Reduces the file's format text to one of three extensions; an absent or unknown format becomes
// "png". formatOf() maps the same three back, so an image's code and its format agree.
const char* extensionOf(const std::string& format) {
    if (format == "jpg") return "jpg";
    if (format == "gif") return "gif";
    return "png";
}

ImageEntry::Format formatOf(const std::string& ext) {
    if (ext == "jpg") return ImageEntry::Format::Jpeg;
    if (ext == "gif") return ImageEntry::Format::Gif;
    return ImageEntry::Format::Png;
}

// Puts the number in place of the first "%d": "第%d集" with 3 gives "第3集". A pattern without it gets
// the number at its end. The pattern comes from a data file, so it is not itself used as a format
// string.
std::string partName(const std::string& pattern, int n) {
    char buffer[64];
    const std::size_t at = pattern.find("%d");
    if (at == std::string::npos) return pattern + std::to_string(n);
    std::snprintf(buffer, sizeof buffer, "%d", n);
    return pattern.substr(0, at) + buffer + pattern.substr(at + 2);
}

// The text from `from` on; "" for a shorter text (codes are not checked for length).
std::string suffix(const std::string& text, std::size_t from) { return from < text.size() ? text.substr(from) : ""; }

// Pads to two digits, 7 to "07", so that part codes have equal length and sort in order of the
// parts.
std::string twoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// Reads the two members every entry must have. The error includes the code when only the name is
// lacking, so the entry can be found in the file.
bool named(const Json::Value& entry, const std::string& file, std::string& code, std::string& name,
           std::string& error) {
    code = CatalogJson::text(entry, "code");
    name = CatalogJson::text(entry, "name");
    if (!code.empty() && !name.empty()) return true;
    error = file + ": an entry lacks its \"code\" or \"name\"" + (code.empty() ? "" : " (" + code + ")");
    return false;
}

}  // namespace

// Starts from an empty catalogue, and && stops at the first step that fails. After a failure `out`
// holds whatever was loaded until then, so the caller must not use it.
bool CatalogLoader::load(const std::string& dir, const ServiceDay& day, Catalog& out, std::string& error) {
    out = Catalog();
    out.day_ = day;
    CatalogLoader loader(dir, day, out);
    return loader.loadCategories(error) && loader.loadChannels(error) && loader.loadMovies(error) &&
           loader.loadVideos(error) && loader.loadSeries(error) && loader.loadShelves(error);
}

CatalogLoader::CatalogLoader(std::string dir, const ServiceDay& day, Catalog& out)
    : dir_(std::move(dir)), day_(day), out_(out) {}

bool CatalogLoader::read(const char* file, Json::Value& out, std::string& error) {
    if (!CatalogJson::readFile(dir_ + "/" + file, out, error)) return false;
    // The loaders look up members by key, and on another kind of value those lookups would just
    // come back empty. Refusing it here gives a clear error instead.
    if (out.isObject()) return true;
    error = dir_ + "/" + file + ": the top level must be an object";
    return false;
}

bool CatalogLoader::loadCategories(std::string& error) {
    Json::Value file;
    if (!read("categories.json", file, error)) return false;
    for (const Json::Value& e : CatalogJson::array(file, "videoCategories")) {
        NamedCode c;
        if (!named(e, "categories.json", c.code, c.name, error)) return false;
        out_.videoCategories_.push_back(c);
    }
    return true;
}

bool CatalogLoader::loadChannels(std::string& error) {
    Json::Value file;
    if (!read("channels.json", file, error)) return false;
    // Maps category codes to display names; the channels below give only the code.
    const Json::Value& categories = CatalogJson::object(file, "categories");
    out_.notes_ = CatalogJson::texts(file, "notes");
    // Pools must be read before the channels, since each channel's pool is checked against them.
    for (const std::string& name : CatalogJson::object(file, "pools").getMemberNames())
        out_.pools_[name] = CatalogJson::texts(CatalogJson::object(file, "pools"), name.c_str());

    int order = 0;
    for (const Json::Value& e : CatalogJson::array(file, "channels")) {
        ChannelInfo c;
        if (!named(e, "channels.json", c.code, c.name, error)) return false;
        c.pool = CatalogJson::text(e, "pool");
        // pool() answers an empty list for an unknown name, so this covers both cases.
        if (out_.pool(c.pool).empty()) {
            error = "channels.json: channel " + c.code + " names the unknown or empty pool \"" + c.pool + "\"";
            return false;
        }
        c.ratio = CatalogJson::number(e, "ratio", 1.78);
        const std::string intro = CatalogJson::text(e, "intro");
        // A code missing from "categories" is not an error: the name is then empty.
        const NamedCode category{CatalogJson::text(e, "category"),
                                 CatalogJson::text(categories, CatalogJson::text(e, "category").c_str())};

        ImageEntry logo;
        logo.kind = ImageEntry::Kind::Logo;
        logo.title = c.name;
        logo.defaultWidth = logo.defaultHeight = 130;
        // The image is registered first, and the returned code goes into the record below, so both
        // use the same key.
        const std::string logoCode = addImage("logo", c.code, extensionOf(CatalogJson::text(e, "logo")), logo);
        ImageEntry still;
        still.kind = ImageEntry::Kind::Still;
        still.title = c.name;
        still.caption = category.name;
        still.defaultWidth = 320;
        still.defaultHeight = 180;
        const std::string stillCode = addImage("still", c.code, "jpg", still);

        // A reference into c, so the record has to be complete before c is moved into the list.
        Json::Value& r = c.record;
        // Channels are numbered from 1 in file order.
        r["ordernum"] = ++order;
        r["channelcode"] = c.code;
        r["channelname"] = c.name;
        r["channeltype"] = "01";
        r["images"].append(imageRecord(logoCode, c.code + "_logo", "01"));
        r["images"].append(imageRecord(stillCode, c.code + "_still", "02"));
        r["categorys"] = namedList(category, "categorycode", "categoryname");
        r["despList"] = despList(category.name + "頻道", intro);
        r["onshelftime"] = day_.dateTime(-365, 0, 0, 0);
        r["offshelftime"] = "";
        // Swaps the two-character prefix of the channel code: "ch101" would give "sg101".
        r["signalcode"] = "sg" + suffix(c.code, 2);
        out_.channels_.push_back(std::move(c));
    }
    if (!out_.channels_.empty()) return true;
    error = "channels.json: no channels";
    return false;
}

// Overwrites a draft with what the entry states. The values already in the draft mostly serve as
// fallbacks, so a caller sets its own defaults before the call. The year falls back to that of the
// service day.
void CatalogLoader::readCommon(const Json::Value& entry, Draft& draft) {
    draft.on = CatalogJson::integer(entry, "on", draft.on);
    if (CatalogJson::has(entry, "off")) {
        // A flag of its own is needed because 0 is a real offset: the video then ends on the
        // service day itself.
        draft.hasOff = true;
        draft.off = CatalogJson::integer(entry, "off", 0);
    }
    draft.withdrawn = CatalogJson::boolean(entry, "withdrawn", false);
    draft.year = CatalogJson::integer(entry, "year", day_.year());
    draft.minutes = CatalogJson::integer(entry, "minutes", draft.minutes);
    draft.rank = CatalogJson::number(entry, "rank", draft.rank);
    draft.rating = CatalogJson::text(entry, "rating", draft.rating);
}

bool CatalogLoader::loadMovies(std::string& error) {
    Json::Value file;
    if (!read("movies.json", file, error)) return false;
    // Kept in members because loadVideos() and loadSeries() pick names from the same lists.
    directors_ = CatalogJson::texts(CatalogJson::object(file, "people"), "directors");
    actors_ = CatalogJson::texts(CatalogJson::object(file, "people"), "actors");
    if (directors_.empty() || actors_.empty()) {
        error = "movies.json: \"people\" needs directors and actors";
        return false;
    }
    const NamedCode movie{"movie", "電影"};
    // Runs on across genres, so the choice of people and picture ratio does not start over with
    // each genre.
    std::size_t index = 0;
    for (const Json::Value& g : CatalogJson::array(file, "genres")) {
        Genre genre;
        if (!named(g, "movies.json", genre.code, genre.name, error)) return false;
        // The tag reuses the genre code after its first two characters, so "ge03" would give
        // "tg03". Its name is the genre's unless the file gives one.
        const NamedCode tag{"tg" + suffix(genre.code, 2), CatalogJson::text(g, "tag", genre.name)};
        for (const Json::Value& m : CatalogJson::array(g, "movies")) {
            Draft d;
            if (!named(m, "movies.json", d.code, d.name, error)) return false;
            readCommon(m, d);
            if (!d.hasOff) {  // a movie's licence always ends some day
                d.hasOff = true;
                d.off = 365;
            }
            // Different strides spread the names and give the same cast on every start. Film 4
            // takes director 20 and actors 12 and 19, each wrapped to the list's length. The two
            // actors are seven places apart, so they coincide only in a list of one or seven
            // names.
            d.directors = {person(directors_, index * 5)};
            d.actors = {person(actors_, index * 3), person(actors_, index * 3 + 7)};
            d.subtitle = std::to_string(d.year) + " · " + genre.name;
            d.shortIntro = std::to_string(d.year) + "年" + genre.name + "，" + d.directors[0] + "執導。";
            d.longIntro = "《" + d.name + "》由" + d.directors[0] + "執導，" + d.actors[0] + "、" + d.actors[1] +
                          "主演。一部不容錯過的" + genre.name + "作品，片長" + std::to_string(d.minutes) + "分鐘，" +
                          d.rating + "級。";
            d.category = movie;
            d.type = {genre.code, genre.name};
            d.tags = {tag};
            // Every fourth film is widescreen: index 3, 7, 11 and so on.
            d.ratio = index % 4 == 3 ? 2.35 : 1.78;
            ImageEntry poster;
            poster.title = d.name;
            poster.caption = d.subtitle;
            d.poster = addImage("poster", d.code, extensionOf(CatalogJson::text(m, "image")), poster);
            addVideo(d);
            genre.videos.push_back(d.code);
            out_.categoryVideos_[movie.code].push_back(d.code);
            ++index;
        }
        // A genre without films is refused, so each listed genre can show at least one.
        if (genre.videos.empty()) {
            error = "movies.json: genre " + genre.code + " has no movies";
            return false;
        }
        ImageEntry news;
        news.kind = ImageEntry::Kind::News;
        news.title = genre.name;
        news.caption = "電影";
        genre.tileImage = addImage("news", genre.code, "png", news);
        // addImage() takes its entry by value, so the same object can be registered again with
        // another size.
        news.defaultWidth = news.defaultHeight = 120;
        genre.thumbImage = addImage("news", genre.code + "_s", "png", news);
        out_.genres_.push_back(std::move(genre));
    }
    return true;
}

// Loads concerts and free clips. Concerts are also listed under their category; free clips are
// stored without such a listing, so they are reached by code or through a shelf.
bool CatalogLoader::loadVideos(std::string& error) {
    Json::Value file;
    if (!read("videos.json", file, error)) return false;
    const NamedCode concert{"concert", "演唱會"};
    const NamedCode free{"free", "免費"};
    for (const Json::Value& e : CatalogJson::array(file, "concerts")) {
        Draft d;
        if (!named(e, "videos.json", d.code, d.name, error)) return false;
        readCommon(e, d);
        const std::string artist = CatalogJson::text(e, "artist", "群星");
        d.actors = {artist};
        // The number of videos loaded so far serves as the running index, so the director picked
        // depends on how many films came before.
        d.directors = {person(directors_, out_.videos_.size())};
        d.subtitle = "演唱會 · " + artist;
        d.shortIntro = artist + "的現場演出。";
        d.longIntro = "收錄" + artist + "《" + d.name + "》完整演出，片長" + std::to_string(d.minutes) + "分鐘。";
        d.category = concert;
        d.tags = {{"tg0100", "音樂"}};
        ImageEntry poster;
        poster.title = d.name;
        poster.caption = d.subtitle;
        d.poster = addImage("poster", d.code, extensionOf(CatalogJson::text(e, "image")), poster);
        addVideo(d);
        out_.categoryVideos_[concert.code].push_back(d.code);
    }
    for (const Json::Value& e : CatalogJson::array(file, "free")) {
        Draft d;
        if (!named(e, "videos.json", d.code, d.name, error)) return false;
        // Set before readCommon(), which keeps it unless the entry has its own "minutes".
        d.minutes = 10;
        readCommon(e, d);
        d.free = true;
        d.subtitle = "免費 · " + std::to_string(d.minutes) + "分鐘";
        d.shortIntro = "免費觀看的短片。";
        d.longIntro = "《" + d.name + "》，免費觀看，片長" + std::to_string(d.minutes) + "分鐘。";
        d.category = free;
        ImageEntry poster;
        poster.title = d.name;
        poster.caption = d.subtitle;
        d.poster = addImage("poster", d.code, extensionOf(CatalogJson::text(e, "image")), poster);
        addVideo(d);
    }
    return true;
}

// Creates one record per series and then a video for each of its parts. The file gives only the
// count; codes, names, dates and ranks of the parts are computed.
bool CatalogLoader::loadSeries(std::string& error) {
    Json::Value file;
    if (!read("series.json", file, error)) return false;
    std::size_t index = 0;
    for (const Json::Value& c : CatalogJson::array(file, "categories")) {
        NamedCode category;
        if (!named(c, "series.json", category.code, category.name, error)) return false;
        const std::string part = CatalogJson::text(c, "part", "第%d集");
        const int minutes = CatalogJson::integer(c, "minutes", 30);
        for (const Json::Value& s : CatalogJson::array(c, "series")) {
            NamedCode series;
            if (!named(s, "series.json", series.code, series.name, error)) return false;
            const int count = CatalogJson::integer(s, "count", 0);
            // A missing count reads as 0 and is refused too. The upper limit keeps the part number
            // in the code at two digits.
            if (count < 1 || count > 99) {
                error = "series.json: series " + series.code + " needs a \"count\" from 1 to 99";
                return false;
            }
            const std::string intro = CatalogJson::text(s, "intro", series.name);
            const std::string group = CatalogJson::text(s, "group", category.name);

            ImageEntry poster;
            poster.title = series.name;
            // The counting word follows the part pattern: "話" if the pattern contains it,
            // otherwise "集", as in "全12集".
            poster.caption = category.name + " · 全" + std::to_string(count) + (part.find("話") != std::string::npos ? "話" : "集");
            // Registered once per series; every part below refers to the same poster.
            const std::string posterCode = addImage("poster", series.code, extensionOf(CatalogJson::text(s, "image")), poster);

            Json::Value record(Json::objectValue);
            record["episodecode"] = series.code;
            record["episodename"] = series.name;
            record["images"].append(imageRecord(posterCode, series.code + "_poster", "01"));
            record["categories"] = namedList(category, "categorycode", "categoryname");
            Json::Value desp(Json::objectValue);
            desp["title"] = "簡介";
            desp["desp"] = intro;
            record["despList"].append(desp);
            Json::Value tag(Json::objectValue);
            // Uses the third and fourth characters of the series code: "dr0512" would give "tg05".
            // A shorter code leaves less or nothing after "tg".
            tag["tagcode"] = "tg" + suffix(series.code, 2).substr(0, 2);
            tag["tagname"] = group;
            record["tags"].append(tag);
            record["groupname"] = group;
            record["videocount"] = count;
            out_.categoryEpisodes_[category.code].push_back(record);

            Json::Value episodeLink(Json::objectValue);
            episodeLink["episodecode"] = series.code;
            episodeLink["episodename"] = series.name;
            // References into a std::map stay valid while other keys are added, so it can be held
            // through the loop. Looking it up here also creates the entry.
            std::vector<std::string>& videos = out_.episodeVideos_[series.code];
            for (int n = 1; n <= count; ++n) {
                Draft d;
                d.code = series.code + "e" + twoDigits(n);
                d.name = series.name + " " + partName(part, n);
                d.minutes = minutes;
                // With 12 parts, part 12 gets -1 (yesterday) and part 1 gets -12.
                d.on = -(count - n) - 1;  // one part a day, the newest since yesterday
                d.year = day_.year();
                // Gives ranks from 3.5 to 4.9 in steps of 0.1. The first series starts with 3.6
                // for part 1 and drops back to 3.5 at part 15.
                d.rank = 3.5 + static_cast<double>((index + static_cast<std::size_t>(n)) % 15) / 10.0;
                d.ordernum = n;
                d.directors = {person(directors_, index)};
                d.actors = {person(actors_, index * 2), person(actors_, index * 2 + 5)};
                d.subtitle = category.name + " · " + partName(part, n);
                d.shortIntro = series.name + " " + partName(part, n);
                d.longIntro = intro + "（" + partName(part, n) + "）";
                d.category = category;
                d.episodes.append(episodeLink);
                d.poster = posterCode;
                addVideo(d);
                videos.push_back(d.code);
                out_.categoryVideos_[category.code].push_back(d.code);
            }
            // Counts series across categories, so neighbouring series get different starting
            // places in the people lists.
            ++index;
        }
    }
    return true;
}

// Works in two passes: shelves first, then the categories that refer to them by code. A shelf that
// no category names still has its videos in shelfVideos_ but appears in no category's list.
bool CatalogLoader::loadShelves(std::string& error) {
    Json::Value file;
    if (!read("shelves.json", file, error)) return false;
    // Finished shelf records by code, needed only until the categories have been read.
    std::map<std::string, Json::Value> records;
    for (const Json::Value& s : CatalogJson::array(file, "shelves")) {
        NamedCode shelf;
        if (!named(s, "shelves.json", shelf.code, shelf.name, error)) return false;
        std::vector<std::string> videos = CatalogJson::texts(s, "videos");
        // Checks every code before the list is stored, so a stored shelf has no video that video()
        // cannot find.
        for (const std::string& v : videos) {
            if (out_.video(v)) continue;
            error = "shelves.json: shelf " + shelf.code + " names the unknown video " + v;
            return false;
        }
        out_.shelfVideos_[shelf.code] = std::move(videos);

        ImageEntry banner;
        banner.kind = ImageEntry::Kind::Banner;
        banner.title = shelf.name;
        banner.caption = "精選推薦";
        banner.defaultWidth = 312;
        banner.defaultHeight = 468;
        // The same banner is registered twice, as a tall picture of 312 by 468 and a wide one of
        // 640 by 240, under different ids.
        const std::string big = addImage("banner", shelf.code + "_1", extensionOf(CatalogJson::text(s, "image")), banner);
        banner.defaultWidth = 640;
        banner.defaultHeight = 240;
        const std::string tab = addImage("banner", shelf.code + "_tab1", "png", banner);

        Json::Value& r = records[shelf.code];
        r["shelfcode"] = shelf.code;
        r["shelfname"] = shelf.name;
        r["onshelftime"] = day_.dateTime(-30, 0, 0, 0);
        r["offshelftime"] = day_.dateTime(60, 23, 59, 59);
        Json::Value desp(Json::objectValue);
        desp["title"] = "簡介";
        desp["desp"] = CatalogJson::text(s, "intro", shelf.name);
        r["despList"].append(desp);
        r["images"].append(imageRecord(big, shelf.code + "_1", "01"));
        r["images"].append(imageRecord(tab, shelf.code + "_tab1", "02"));
        // Left empty here, because the category is known only in the second pass.
        r["categories"] = Json::Value(Json::arrayValue);
    }
    for (const Json::Value& c : CatalogJson::array(file, "categories")) {
        NamedCode category;
        if (!named(c, "shelves.json", category.code, category.name, error)) return false;
        out_.shelfCategories_.push_back(category);
        std::vector<Json::Value>& shelves = out_.categoryShelves_[category.code];
        for (const std::string& code : CatalogJson::texts(c, "shelves")) {
            const auto record = records.find(code);
            if (record == records.end()) {
                error = "shelves.json: category " + category.code + " names the unknown shelf " + code;
                return false;
            }
            // A copy, since several categories may name the same shelf and each copy must carry
            // its own category.
            Json::Value shelf = record->second;
            shelf["categories"] = namedList(category, "categorycode", "categoryname");
            shelves.push_back(std::move(shelf));
        }
    }
    return true;
}

// Turns a draft into the stored video. The dates, withdrawn flag and ratio are kept as fields
// beside the JSON record.
void CatalogLoader::addVideo(const Draft& d) {
    CatalogVideo video;
    // The draft's days are offsets from the service day: -1 means yesterday at 10:00.
    video.onshelftime = day_.dateTime(d.on, 10, 0, 0);
    // An empty text stands for a video without an end date.
    video.offshelftime = d.hasOff ? day_.dateTime(d.off, 23, 59, 59) : std::string();
    video.withdrawn = d.withdrawn;
    video.ratio = d.ratio;

    Json::Value& r = video.record;
    r["ordernum"] = d.ordernum;
    r["videocode"] = d.code;
    r["videoname"] = d.name;
    r["subtitle"] = d.subtitle;
    r["originalname"] = d.name;
    r["language"] = d.language;
    r["publishdate"] = std::to_string(d.year) + "-06-01";
    r["onshelftime"] = video.onshelftime;
    r["offshelftime"] = video.offshelftime;
    r["buildtime"] = day_.dateTime(d.on - 7, 9, 0, 0);
    r["updatetime"] = video.onshelftime;
    r["playrecord"] = "";
    r["publisher"] = d.publisher;
    r["despList"] = despList(d.shortIntro, d.longIntro);
    // Set to an empty array first, so that a video without directors still has the member as [].
    // The actors and tags below do the same.
    r["directors"] = Json::Value(Json::arrayValue);
    for (const std::string& p : d.directors) r["directors"].append(p);
    r["actors"] = Json::Value(Json::arrayValue);
    for (const std::string& p : d.actors) r["actors"].append(p);
    r["classification"] = d.rating;
    r["images"].append(imageRecord(d.poster, d.code + "_poster", "01"));
    r["episodes"] = d.episodes;
    r["tags"] = Json::Value(Json::arrayValue);
    for (const NamedCode& t : d.tags) {
        Json::Value tag(Json::objectValue);
        tag["tagcode"] = t.code;
        tag["tagname"] = t.name;
        r["tags"].append(tag);
    }
    // The stream's file key is the video code itself, so a push naming a video and a
    // request naming its file agree.
    Json::Value file(Json::objectValue);
    file["filekey"] = d.code;
    file["filename"] = d.code + ".mp4";
    file["filetype"] = "01";
    // 125000 bytes a second: a 90-minute film gives 90 * 60 * 125000 = 675000000 bytes.
    file["filesize"] = d.minutes * 60 * 125000;  // 1 Mbit/s
    file["filelength"] = d.minutes * 60;
    file["videocode"] = d.code;
    r["files"].append(file);
    r["categories"] = namedList(d.category, "categorycode", "categoryname");
    // Among the loaders only loadMovies() sets a type; the other videos get an empty list instead
    // of an entry with blank values.
    r["types"] = d.type.code.empty() ? Json::Value(Json::arrayValue) : namedList(d.type, "typecode", "typename");
    r["averageRank"] = d.rank;
    r["freecontent"] = d.free;
    // Must come last, as r refers into video. A code that is already present has its video
    // replaced.
    out_.videos_[d.code] = std::move(video);
}

// Registers an image and returns its code, for example "poster/" + id + ".jpg". The entry is a
// copy, so callers can change theirs and use it again.
std::string CatalogLoader::addImage(const std::string& folder, const std::string& id, const std::string& ext,
                                    ImageEntry entry) {
    const std::string code = folder + "/" + id + "." + ext;
    entry.format = formatOf(ext);
    // The number of images before this one is added, so the first image gets 0 and the next new
    // one 1.
    entry.colourIndex = static_cast<int>(out_.images_.size());
    out_.images_[code] = std::move(entry);
    return code;
}

// Builds only the JSON reference to an image. The code should be one returned by addImage(), or
// Catalog::image() will not find it.
Json::Value CatalogLoader::imageRecord(const std::string& code, const std::string& name, const char* type) {
    Json::Value image(Json::objectValue);
    image["imagecode"] = code;
    image["imagename"] = name;
    image["imagetype"] = type;
    return image;
}

// The order is fixed: the short text first, then the long one.
Json::Value CatalogLoader::despList(const std::string& shortIntro, const std::string& longIntro) {
    Json::Value list(Json::arrayValue);
    Json::Value s(Json::objectValue);
    s["title"] = "短簡介";
    s["desp"] = shortIntro;
    list.append(s);
    Json::Value l(Json::objectValue);
    l["title"] = "長簡介";
    l["desp"] = longIntro;
    list.append(l);
    return list;
}

// Wraps one code and name in an array, as the records hold lists even for a single category or
// type. The caller picks the key names, so the same code serves both.
Json::Value CatalogLoader::namedList(const NamedCode& named, const char* codeKey, const char* nameKey) {
    Json::Value list(Json::arrayValue);
    Json::Value e(Json::objectValue);
    e[codeKey] = named.code;
    e[nameKey] = named.name;
    list.append(e);
    return list;
}

// Wraps the index around the list: index 10 in a list of 4 gives entry 2. The empty case is
// handled first because a remainder by zero is undefined. The static text keeps the returned
// reference valid.
const std::string& CatalogLoader::person(const std::vector<std::string>& pool, std::size_t index) const {
    static const std::string kNobody;
    return pool.empty() ? kNobody : pool[index % pool.size()];
}
