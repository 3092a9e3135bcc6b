/*
 * Answers the client's requests for catalogue lists, programme guides, a user's own lists, stream
 * addresses and pictures. The path picks a handler and a gate from one table; handle checks the
 * tokens that gate asks for and then calls the handler. Catalogue handlers gather copies of
 * records and pass them to page, which cuts and numbers them, while favourites and play records go
 * through userList because they answer in groups. The order of calls matters: loadClients has to
 * succeed before access tokens can be issued, an access token is needed to get an auth token, and
 * that one opens the user's lists and streams.
 */
#include "service/ContentApi.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "service/AccountStore.h"
#include "service/Catalog.h"
#include "service/CatalogJson.h"
#include "service/PasswordHash.h"
#include "service/PictureEncoder.h"
#include "service/PictureRenderer.h"
#include "service/ProgrammeGuide.h"
#include "service/TokenRegistry.h"
#include "service/UserLists.h"

namespace {

// Used when "rows" is missing, not a number or negative. An explicit 0 is kept and gives an empty
// page that still reports "numfound".
constexpr int kDefaultRows = 100;
constexpr int kMaxRows = 1000;
// Counts the first day too, so a guide answer reaches at most six days past its start date.
constexpr int kMaxGuideDays = 7;

// The envelope that JSON answers start from; callers add "results" and their counters to the same
// object.
Json::Value status(const char* code, const char* message) {
    Json::Value out(Json::objectValue);
    out["status"]["code"] = code;
    out["status"]["message"] = message;
    return out;
}

// Any code other than "EA001" is worded as an auth token refusal, so a new refusal code would need
// its own message here.
ServiceReply refused(const std::string& code) {
    return ServiceReply::json(status(code.c_str(), code == "EA001" ? "access token refused" : "auth token refused"));
}

// A decimal parameter; `fallback` when it is empty or not a number.
int number(const std::string& text, int fallback) {
    if (text.empty()) return fallback;
    char* end = nullptr;
    // strtol sets errno on failure but does not clear it on success, so a value left by an earlier
    // call would make a good number look bad.
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text, so "12x" gives the fallback rather than 12. The range
    // keeps the cast to int and the later arithmetic on "start" far from overflow.
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return fallback;
    return static_cast<int>(v);
}

// The start of a guide record; guideDay adds the date and the programmes to it.
Json::Value channelRef(const std::string& code) {
    Json::Value ref(Json::objectValue);
    ref["channelcode"] = code;
    return ref;
}

// Stream addresses are built on the host named in the request, so they lead back to the address
// the client used. The loopback address stands in when the request names none.
std::string baseUrl(const ServiceRequest& r) { return "http://" + (r.host.empty() ? std::string("127.0.0.1") : r.host); }

// Now in the service's date form, which sorts as text.
std::string localNow() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    // Year first and zero-padded to a fixed 19 characters: this is what lets streamUrl compare
    // times as plain strings.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

// A picture size: empty asks for the picture's own size (0); false when not 0 to the
// largest side.
bool sizeParam(const std::string& text, int& out) {
    out = 0;
    if (text.empty()) return true;
    // The fallback of -1 lies outside the accepted range, so "abc" fails the check below just as a
    // negative size does, while "0" passes as the picture's own size.
    out = number(text, -1);
    return out >= 0 && out <= PictureRenderer::kMaxSide;
}

}  // namespace

// The constructor fills the routes but no clients; until loadClients has run, getAccessToken finds
// no client to accept.
ContentApi::ContentApi(const Catalog& catalog, ProgrammeGuide& guide, TokenRegistry& tokens,
                       const AccountStore& accounts, UserLists& lists)
    : catalog_(catalog), guide_(guide), tokens_(tokens), accounts_(accounts), lists_(lists) {
    // Each row ties a path to its handler and to the gate that handle checks first. Handlers do
    // not check tokens themselves, so the gate chosen here is the whole access rule of an
    // endpoint.
    routes_ = {
        {"application/getaccesstoken", {&ContentApi::getAccessToken, Gate::Open}},
        {"application/getauthtoken", {&ContentApi::getAuthToken, Gate::Access}},
        {"channel/list", {&ContentApi::channelList, Gate::Access}},
        {"channel/query", {&ContentApi::channelQuery, Gate::Access}},
        {"channel/queryepg", {&ContentApi::channelGuide, Gate::Access}},
        {"channel/nowplaying", {&ContentApi::channelNowPlaying, Gate::Access}},
        {"videoCategory/list", {&ContentApi::videoCategoryList, Gate::Access}},
        {"videoCategory/listVideo", {&ContentApi::videosByCategory, Gate::Access}},
        {"episode/listvideo", {&ContentApi::videosByEpisode, Gate::Access}},
        {"episodeCategory/listEpisode", {&ContentApi::episodesByCategory, Gate::Access}},
        {"user/listFavoriteVideo", {&ContentApi::favourites, Gate::User}},
        {"user/delFavoriteVideoList", {&ContentApi::deleteFavourites, Gate::User}},
        {"user/listPlayRecord", {&ContentApi::playRecords, Gate::User}},
        {"user/delPlayRecordList", {&ContentApi::deletePlayRecords, Gate::User}},
        {"video/query", {&ContentApi::videoQuery, Gate::Access}},
        {"shelfCategory/list", {&ContentApi::shelfCategories, Gate::Access}},
        {"shelf/listVideo", {&ContentApi::videosByShelf, Gate::Access}},
        {"shelfCategory/listShelf", {&ContentApi::shelvesByCategory, Gate::Access}},
        {"type/listVideo", {&ContentApi::videosByType, Gate::Access}},
        {"type/listImage", {&ContentApi::newsImages, Gate::Access}},
        {"streaming/queryurl", {&ContentApi::streamUrl, Gate::Stream}},
        {"image/resize", {&ContentApi::resizeImage, Gate::Open}},
    };
}

// Replaces the whole client table. When it returns false, entries read before the faulty one are
// already in the table, so the result must be checked before serving requests.
bool ContentApi::loadClients(const Json::Value& file, std::string& error) {
    clients_.clear();
    for (const Json::Value& e : CatalogJson::array(file, "clients")) {
        const std::string id = CatalogJson::text(e, "id");
        const std::string hash = CatalogJson::text(e, "secretHash");
        // rfind with position 0 can match at the very beginning only, which makes it a "starts
        // with" test. A plain-text secret put in the file by mistake is therefore reported at load
        // time.
        if (id.empty() || hash.rfind("$argon2", 0) != 0) {
            error = "accounts.json: every client needs an \"id\" and a \"secretHash\" made with --hash-password";
            return false;
        }
        // If an id appears twice, the later entry replaces the earlier one.
        clients_[id] = hash;
    }
    // An empty list counts as a failure, because with no client nobody could obtain an access
    // token.
    if (!clients_.empty()) return true;
    error = "accounts.json: no OAuth clients";
    return false;
}

// An unknown path is answered before any token is looked at, so it uses none up.
ServiceReply ContentApi::handle(const std::string& path, const ServiceRequest& request) {
    const auto route = routes_.find(path);
    if (route == routes_.end()) return ServiceReply::notFound();
    // Each token presented counts as one use, refused or not.
    const Gate gate = route->second.gate;
    // Filled by useAuth for the User gate alone. Handlers behind the other gates receive it empty,
    // which is why they leave that parameter unnamed.
    std::string cuid;
    // Checked before the user's credentials: a refused access token returns here and the auth
    // token is not counted as used.
    if (gate != Gate::Open && !tokens_.useAccess(request.param("access_token"))) return refused("EA001");
    if (gate == Gate::User && !tokens_.useAuth(request.param("auth_token"), cuid)) return refused("EA002");
    // A stream request names the user, not a token: the user must hold a live auth token.
    if (gate == Gate::Stream && !tokens_.useSessionOf(request.param("cuid"))) return refused("EA002");
    return (this->*route->second.handler)(request, cuid);
}

// One page of a list, "start" counted from 1. A record whose "ordernum" is -1 takes its
// position in the whole list, so the client keeps the order of the answer.
ServiceReply ContentApi::page(std::vector<Json::Value> records, const ServiceRequest& r) const {
    // Zero, negative and unreadable values all become 1, so the subtraction below cannot go under
    // zero before the cast to an unsigned index.
    const int start = std::max(1, number(r.param("start"), 1));
    int rows = number(r.param("rows"), kDefaultRows);
    if (rows < 0) rows = kDefaultRows;
    rows = std::min(rows, kMaxRows);
    Json::Value out = status("00000", "success");
    Json::Value results(Json::arrayValue);
    const std::size_t first = static_cast<std::size_t>(start - 1);
    // With 250 records, start 201 and rows 100, the loop runs from index 200 to 249 and yields 50
    // results. A start past the end yields none, yet "numfound" still says 250.
    for (std::size_t i = first; i < records.size() && results.size() < static_cast<Json::ArrayIndex>(rows); ++i) {
        Json::Value& record = records[i];
        // The object check comes first because isMember may not be called on other kinds of value.
        // Numbers other than -1 were set on purpose and stay; in the example above the -1 records
        // become 201 to 250.
        if (record.isObject() && record.isMember("ordernum") && record["ordernum"].isInt() &&
            record["ordernum"].asInt() == -1)
            record["ordernum"] = static_cast<int>(i) + 1;
        // The vector is this call's own copy, so numbering and moving records out of it leaves the
        // catalogue as it was.
        results.append(std::move(record));
    }
    out["start"] = start;
    out["rows"] = results.size();
    // Moving records out empties them but does not shorten the vector, so this is still the length
    // of the whole list and not of the page.
    out["numfound"] = static_cast<Json::UInt>(records.size());
    out["results"] = std::move(results);
    return ServiceReply::json(out);
}

// Codes without a video in the catalogue are skipped. The result can be shorter than the input,
// and "numfound" then counts just the videos that exist.
std::vector<Json::Value> ContentApi::videos(const std::vector<std::string>& codes) const {
    std::vector<Json::Value> out;
    out.reserve(codes.size());
    for (const std::string& code : codes)
        if (const CatalogVideo* v = catalog_.video(code)) out.push_back(v->record);
    return out;
}

// -- Tokens ---------------------------------------------------------------------------------

ServiceReply ContentApi::getAccessToken(const ServiceRequest& r, const std::string&) {
    // The token endpoints answer on success in plain "key=value" text, unlike the JSON used by the
    // list answers.
    if (r.param("grant_type") != "authorization_code") return ServiceReply::text("error=unsupported_grant_type\n", 400);
    const auto client = clients_.find(r.param("client_id"));
    // An unknown client and a wrong secret share one answer. The order matters: the iterator may
    // be read only once it is known not to be end().
    if (client == clients_.end() || !PasswordHash::verify(client->second, r.param("client_secret")))
        return ServiceReply::text("error=invalid_client\n", 401);
    return ServiceReply::text("access_token=" + tokens_.issueAccess());
}

ServiceReply ContentApi::getAuthToken(const ServiceRequest& r, const std::string&) {
    const std::string cuid = r.param("usercode");
    // The access token says which client is calling, not which user, so the user code must belong
    // to a known account before an auth token is issued for it.
    if (!accounts_.knownCuid(cuid)) return refused("EA002");
    return ServiceReply::text("auth_token=" + tokens_.issueAuth(cuid));
}

// -- Channels -------------------------------------------------------------------------------

ServiceReply ContentApi::channelList(const ServiceRequest& r, const std::string&) {
    std::vector<Json::Value> records;
    for (const ChannelInfo& c : catalog_.channels()) records.push_back(c.record);
    return page(std::move(records), r);
}

ServiceReply ContentApi::channelQuery(const ServiceRequest& r, const std::string&) {
    std::vector<Json::Value> records;
    // An unknown channel is not an error here: the answer is a successful page with no results.
    // streamUrl, by contrast, refuses such a channel.
    if (const ChannelInfo* c = catalog_.channel(r.param("channelcode"))) records.push_back(c->record);
    return page(std::move(records), r);
}

// Makes one day's record, shared by the guide and the now-playing answer so that both have the
// same shape.
Json::Value ContentApi::guideDay(const std::string& channelCode, const ServiceDay& day) {
    Json::Value out = channelRef(channelCode);
    out["epgtime"] = day.compact();
    // Set before the loop so that a day without programmes answers with an empty array instead of
    // lacking the member.
    out["epgs"] = Json::Value(Json::arrayValue);
    for (const Programme& p : guide_.day(channelCode, day)) {
        Json::Value show(Json::objectValue);
        show["name"] = p.name;
        show["intro"] = p.intro;
        show["starttime"] = ProgrammeGuide::clock(p.startMinute);
        // Programmes store a start and a length, so the end is their sum: a start at minute 600
        // (10:00) lasting 90 ends at minute 690 (11:30).
        show["endtime"] = ProgrammeGuide::clock(p.startMinute + p.minutes);
        show["fileKey"] = p.fileKey;
        out["epgs"].append(show);
    }
    return out;
}

ServiceReply ContentApi::channelGuide(const ServiceRequest& r, const std::string&) {
    std::vector<Json::Value> days;
    const std::string code = r.param("channelcode");
    ServiceDay first, last;
    if (catalog_.channel(code) && ServiceDay::fromCompact(r.param("startdate"), first)) {
        // A missing or unreadable end date means one day. An unreadable start date fails the
        // condition above and gives an empty page.
        if (!ServiceDay::fromCompact(r.param("enddate"), last)) last = first;
        // From the 1st to the 10th is a difference of 9, cut to 6, which gives seven days. An end
        // before the start makes the span negative, so the loop does not run and the page is
        // empty.
        const int span = std::min(last.daysSince(first), kMaxGuideDays - 1);
        for (int d = 0; d <= span; ++d) days.push_back(guideDay(code, first.plusDays(d)));
    }
    return page(std::move(days), r);
}

ServiceReply ContentApi::channelNowPlaying(const ServiceRequest& r, const std::string&) {
    std::vector<Json::Value> records;
    const std::string code = r.param("channelcode");
    if (catalog_.channel(code)) {
        // The clock is read once for both the minute and the date; two readings around midnight
        // could pair the old day with the new minute.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Minutes since local midnight, the unit of startMinute: 14:05 is 845.
        const int minute = local.tm_hour * 60 + local.tm_min;
        const ServiceDay today = ServiceDay::containing(now);
        // The programme on air is the last one that has begun.
        const std::vector<Programme> shows = guide_.day(code, today);
        // Starting from 0 means that, before the day's first programme has begun, that first
        // programme is reported. The loop keeps the last match, so it relies on programmes being
        // ordered by start.
        Json::ArrayIndex onAir = 0;
        for (std::size_t i = 0; i < shows.size(); ++i)
            if (shows[i].startMinute <= minute) onAir = static_cast<Json::ArrayIndex>(i);
        // The index found in `shows` is used on this record's "epgs", so both calls for the day
        // have to give the same programmes in the same order.
        Json::Value day = guideDay(code, today);
        // Taken as a copy before "epgs" is emptied below. The index check covers an empty guide,
        // where 0 is not valid either and the day goes out with no programme.
        Json::Value show = day["epgs"].isValidIndex(onAir) ? day["epgs"][onAir] : Json::Value();
        day["epgs"] = Json::Value(Json::arrayValue);
        if (show.isObject()) day["epgs"].append(show);
        records.push_back(std::move(day));
    }
    return page(std::move(records), r);
}

// -- Catalogue --------------------------------------------------------------------------------

// Categories of any kind answer as {"categorycode", "categoryname"} records.
static std::vector<Json::Value> categoryRecords(const std::vector<NamedCode>& categories) {
    std::vector<Json::Value> records;
    for (const NamedCode& c : categories) {
        Json::Value e(Json::objectValue);
        // These records carry no "ordernum", so page passes them through unchanged.
        e["categorycode"] = c.code;
        e["categoryname"] = c.name;
        records.push_back(e);
    }
    return records;
}

ServiceReply ContentApi::videoCategoryList(const ServiceRequest& r, const std::string&) {
    return page(categoryRecords(catalog_.videoCategories()), r);
}

ServiceReply ContentApi::videosByCategory(const ServiceRequest& r, const std::string&) {
    std::vector<Json::Value> records = videos(catalog_.videosOfCategory(r.param("categorycode")));
    // Sort type "01" lists the latest arrivals first; any other keeps the catalogue's order.
    if (r.param("sorttype") == "01")
        std::stable_sort(records.begin(), records.end(), [](const Json::Value& a, const Json::Value& b) {
            // The times compare as text, largest first, so an empty time goes last. The stable
            // sort keeps catalogue order among equal times, and sorting before paging makes
            // positions follow the sorted list.
            return CatalogJson::text(a, "onshelftime") > CatalogJson::text(b, "onshelftime");
        });
    return page(std::move(records), r);
}

ServiceReply ContentApi::videosByEpisode(const ServiceRequest& r, const std::string&) {
    return page(videos(catalog_.videosOfEpisode(r.param("episodecode"))), r);
}

ServiceReply ContentApi::episodesByCategory(const ServiceRequest& r, const std::string&) {
    return page(catalog_.episodesOfCategory(r.param("categorycode")), r);
}

ServiceReply ContentApi::videoQuery(const ServiceRequest& r, const std::string&) {
    // Looking up a list of one code reuses the skipping in videos: an unknown code gives an empty
    // page, not an error.
    return page(videos({r.param("videocode")}), r);
}

ServiceReply ContentApi::shelfCategories(const ServiceRequest& r, const std::string&) {
    return page(categoryRecords(catalog_.shelfCategories()), r);
}

ServiceReply ContentApi::videosByShelf(const ServiceRequest& r, const std::string&) {
    const std::vector<std::string>* codes = catalog_.videosOfShelf(r.param("shelfcode"));
    // A null pointer means the shelf is unknown; it answers like an empty shelf.
    return page(codes ? videos(*codes) : std::vector<Json::Value>(), r);
}

ServiceReply ContentApi::shelvesByCategory(const ServiceRequest& r, const std::string&) {
    return page(catalog_.shelvesOfCategory(r.param("categorycode")), r);
}

ServiceReply ContentApi::videosByType(const ServiceRequest& r, const std::string&) {
    const Genre* genre = catalog_.genre(r.param("typecode"));
    return page(genre ? videos(genre->videos) : std::vector<Json::Value>(), r);
}

ServiceReply ContentApi::newsImages(const ServiceRequest& r, const std::string&) {
    auto image = [](const std::string& code, const std::string& name, const char* type) {
        Json::Value out(Json::objectValue);
        out["imagecode"] = code;
        out["imagename"] = name;
        out["imagetype"] = type;
        return out;
    };
    std::vector<Json::Value> records;
    for (const Genre& g : catalog_.genres()) {
        Json::Value e(Json::objectValue);
        e["typecode"] = g.code;
        e["typename"] = g.name;
        // The genre tile shows the second picture.
        e["images"].append(image(g.thumbImage, g.code + "_s", "01"));
        // Must stay the second append, since the client picks this picture by position. The first
        // append has already turned the missing "images" member into an array.
        e["images"].append(image(g.tileImage, g.code, "02"));
        records.push_back(std::move(e));
    }
    return page(std::move(records), r);
}

// -- The user's lists -------------------------------------------------------------------------

// The user's videos of one page, in one result holding every group asked for; the page
// ("start", "rows" of the request) is cut from the videos of all groups in group order.
ServiceReply ContentApi::userList(const std::vector<std::pair<std::string, std::vector<Json::Value>>>& groups,
                                  const ServiceRequest& r) const {
    // The same limits as in page, but counted across all groups together and not for each one.
    const int start = std::max(1, number(r.param("start"), 1));
    int rows = number(r.param("rows"), kDefaultRows);
    if (rows < 0) rows = kDefaultRows;
    rows = std::min(rows, kMaxRows);

    Json::Value result(Json::objectValue);
    // With groups of 3 and 4 videos, start 3 and rows 3, the page takes the last of the first
    // group and two of the second; `seen` ends at 7.
    int seen = 0, taken = 0;
    for (const auto& group : groups) {
        // Created for each group even if the page takes nothing from it, so a page holding some
        // video still shows the other groups with empty arrays.
        Json::Value& videos = result[group.first]["videos"];
        videos = Json::Value(Json::arrayValue);
        for (const Json::Value& v : group.second) {
            ++seen;
            // Skips instead of leaving the loop once the page is full, because `seen` has to reach
            // the total that "numfound" reports.
            if (seen < start || taken >= rows) continue;
            videos.append(v);
            ++taken;
        }
    }
    // "rows" counts the records of "results" (the one record of groups, or none when the
    // page holds no video), "numfound" the user's videos.
    Json::Value out = status("00000", "success");
    out["start"] = start;
    out["numfound"] = seen;
    out["results"] = Json::Value(Json::arrayValue);
    if (taken > 0) out["results"].append(result);
    out["rows"] = out["results"].size();
    return ServiceReply::json(out);
}

ServiceReply ContentApi::favourites(const ServiceRequest& r, const std::string& cuid) {
    std::vector<std::pair<std::string, std::vector<Json::Value>>> groups;
    for (const auto& group : lists_.favourites(cuid, r.param("type"))) {
        std::vector<Json::Value> records;
        for (const UserLists::Entry& e : group.second) {
            const CatalogVideo* v = catalog_.video(e.video);
            // A saved video that has left the catalogue is passed over and is not counted in
            // "numfound" either.
            if (!v) continue;
            Json::Value record = v->record;
            // Numbered by what has been kept so far, so a skipped entry leaves no gap: of three
            // entries with the second missing, the others get 1 and 2. Each group starts again at
            // 1, whatever page is asked for.
            record["ordernum"] = static_cast<int>(records.size()) + 1;
            record["buildtime"] = e.when;  // when it was added: the list's order
            records.push_back(std::move(record));
        }
        groups.emplace_back(group.first, std::move(records));
    }
    return userList(groups, r);
}

ServiceReply ContentApi::playRecords(const ServiceRequest& r, const std::string& cuid) {
    std::vector<std::pair<std::string, std::vector<Json::Value>>> groups;
    for (const auto& group : lists_.playRecords(cuid, r.param("type"))) {
        std::vector<Json::Value> records;
        for (const UserLists::Entry& e : group.second) {
            const CatalogVideo* v = catalog_.video(e.video);
            if (!v) continue;
            // Works on a copy, since the members added below belong to this user's history and not
            // to the shared catalogue record.
            Json::Value record = v->record;
            record["ordernum"] = static_cast<int>(records.size()) + 1;
            record["updatetime"] = e.when;  // last played: the list's order
            record["playrecord"] = e.position;
            records.push_back(std::move(record));
        }
        groups.emplace_back(group.first, std::move(records));
    }
    return userList(groups, r);
}

// Pairs each code with the flag at the same index, so the removal has to return its flags in the
// order of the codes it was given. Codes A and B with flags true and false give two results and
// "numdeleted" 1.
ServiceReply ContentApi::deletion(const std::vector<std::string>& codes, const std::vector<bool>& found) const {
    Json::Value out = status("00000", "success");
    out["results"] = Json::Value(Json::arrayValue);
    int deleted = 0;
    for (std::size_t i = 0; i < codes.size() && i < found.size(); ++i) {
        Json::Value e(Json::objectValue);
        e["videocode"] = codes[i];
        // vector<bool> may hand out a proxy object instead of a bool; the cast makes sure the JSON
        // value is built from a real bool.
        e["deleted"] = static_cast<bool>(found[i]);
        deleted += found[i] ? 1 : 0;
        out["results"].append(e);
    }
    out["numdeleted"] = deleted;
    return ServiceReply::json(out);
}

ServiceReply ContentApi::deleteFavourites(const ServiceRequest& r, const std::string& cuid) {
    // Kept in a variable because the same list goes to the removal and then names the results.
    const std::vector<std::string> codes = r.all("videocode");
    return deletion(codes, lists_.removeFavourites(cuid, codes));
}

ServiceReply ContentApi::deletePlayRecords(const ServiceRequest& r, const std::string& cuid) {
    const std::vector<std::string> codes = r.all("videocode");
    return deletion(codes, lists_.removePlayRecords(cuid, codes));
}

// -- Streams and pictures ---------------------------------------------------------------------

// Codes besides the token refusals: "00002" the video is withdrawn or off the shelf,
// "00003" no such file or channel, "00004" not released yet.
ServiceReply ContentApi::streamUrl(const ServiceRequest& r, const std::string&) {
    // The bitrate becomes the playlist's file name in the address below, so the default must name
    // a playlist too.
    const std::string bitrate = r.param("bitrate").empty() ? std::string("mobileSmil") : r.param("bitrate");
    const std::string channelCode = r.param("channelcode");
    std::string path;
    double ratio = 0.0;
    // A channel code takes precedence: when a request has both, "filekey" is ignored. Channels
    // have no shelf dates to check.
    if (!channelCode.empty()) {
        const ChannelInfo* channel = catalog_.channel(channelCode);
        if (!channel) return ServiceReply::json(status("00003", "no such channel"));
        path = "/media/live/" + channel->code + "/";
        ratio = channel->ratio;
    } else {
        // The detail view sometimes names the video code where the file key belongs; the
        // two are the same in this catalogue.
        const std::string key = r.param("filekey");
        const CatalogVideo* video = catalog_.video(key);
        if (!video) return ServiceReply::json(status("00003", "no such file"));
        // Read once so that both date checks judge the same moment.
        const std::string now = localNow();
        // Checked before the release date, so a withdrawn video answers "00002" even if it was
        // still to come. The comparison is strict: in the very second of its off-shelf time a
        // video still plays.
        if (video->withdrawn || (!video->offshelftime.empty() && video->offshelftime < now))
            return ServiceReply::json(status("00002", "video withdrawn"));
        if (!video->onshelftime.empty() && video->onshelftime > now)
            return ServiceReply::json(status("00004", "not released yet"));
        // The key has matched a catalogue video by now, so the folder in the address is that of a
        // known code.
        path = "/media/vod/" + key + "/";
        ratio = video->ratio;
    }
    Json::Value stream(Json::objectValue);
    stream["url"] = baseUrl(r) + path + bitrate + ".m3u8";
    stream["idxurl"] = baseUrl(r) + path + "index.m3u8";
    stream["ratio"] = ratio;
    stream["protocol"] = r.param("protocol").empty() ? std::string("http") : r.param("protocol");
    stream["bitrate"] = bitrate;
    stream["urltype"] = r.param("urltype");
    Json::Value out = status("00000", "success");
    // Appending to the missing "results" member creates the array, so the single stream has the
    // same list form as other answers.
    out["results"].append(stream);
    return ServiceReply::json(out);
}

// Any caller may fetch pictures: the resizer sits in front of the catalogue like a CDN,
// and a poster that fails for an expired token would stay blank on the device for weeks.
ServiceReply ContentApi::resizeImage(const ServiceRequest& r, const std::string&) {
    const ImageEntry* entry = catalog_.image(r.param("imagecode"));
    if (!entry) return ServiceReply::text("no such image\n", 404);
    int width = 0, height = 0;
    if (!sizeParam(r.param("width"), width) || !sizeParam(r.param("height"), height))
        return ServiceReply::text("width and height must be 0 to 2048\n", 400);
    // One missing side makes both fall back: width 300 without a height gives the default width
    // and height, not a picture scaled to 300.
    if (width == 0 || height == 0) {
        width = entry->defaultWidth;
        height = entry->defaultHeight;
    }
    ServiceReply reply;
    // The encoder writes straight into the reply's body. On failure that reply is dropped and a
    // new text answer is returned, so no partial picture goes out.
    if (!PictureEncoder::encode(PictureRenderer::render(*entry, width, height), entry->format, reply.body))
        return ServiceReply::text("the picture could not be drawn\n", 500);
    // Taken from the same format the encoder was given, so the declared type matches the bytes in
    // the body.
    reply.contentType = PictureEncoder::contentType(entry->format);
    return reply;
}
