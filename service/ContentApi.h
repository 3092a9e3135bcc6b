#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "service/ServiceDay.h"
#include "service/ServiceReply.h"
#include "service/ServiceRequest.h"

class AccountStore;
class Catalog;
class ProgrammeGuide;
class TokenRegistry;
class UserLists;

// The content service under ".../content/": tokens, channels and guides, the catalogue,
// the user's lists, stream addresses and the image resizer. Every answer but the two
// token calls and the pictures is the JSON envelope {"status": {"code", "message"}, ...};
// list answers add "start", "rows" (the entries in this answer), "numfound" and
// "results". A refused access token answers "EA001", a refused auth token "EA002", both
// with HTTP 200.
class ContentApi {
public:
    ContentApi(const Catalog& catalog, ProgrammeGuide& guide, TokenRegistry& tokens, const AccountStore& accounts,
               UserLists& lists);

    // "clients" of accounts.json: [{"id": ..., "secretHash": ...}].
    bool loadClients(const Json::Value& file, std::string& error);

    // `path` is the part after "/content/"; an unknown path answers 404.
    ServiceReply handle(const std::string& path, const ServiceRequest& request);

private:
    // What a call must present: nothing, an access token, an access and an auth token
    // (the handler gets the token's user), or an access token and a user with a live auth
    // token.
    enum class Gate { Open, Access, User, Stream };
    using Handler = ServiceReply (ContentApi::*)(const ServiceRequest&, const std::string& cuid);
    struct Route {
        Handler handler;
        Gate gate;
    };

    ServiceReply getAccessToken(const ServiceRequest& r, const std::string& cuid);
    ServiceReply getAuthToken(const ServiceRequest& r, const std::string& cuid);
    ServiceReply channelList(const ServiceRequest& r, const std::string& cuid);
    ServiceReply channelQuery(const ServiceRequest& r, const std::string& cuid);
    ServiceReply channelGuide(const ServiceRequest& r, const std::string& cuid);
    ServiceReply channelNowPlaying(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videoCategoryList(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videosByCategory(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videosByEpisode(const ServiceRequest& r, const std::string& cuid);
    ServiceReply episodesByCategory(const ServiceRequest& r, const std::string& cuid);
    ServiceReply favourites(const ServiceRequest& r, const std::string& cuid);
    ServiceReply deleteFavourites(const ServiceRequest& r, const std::string& cuid);
    ServiceReply playRecords(const ServiceRequest& r, const std::string& cuid);
    ServiceReply deletePlayRecords(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videoQuery(const ServiceRequest& r, const std::string& cuid);
    ServiceReply shelfCategories(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videosByShelf(const ServiceRequest& r, const std::string& cuid);
    ServiceReply shelvesByCategory(const ServiceRequest& r, const std::string& cuid);
    ServiceReply videosByType(const ServiceRequest& r, const std::string& cuid);
    ServiceReply newsImages(const ServiceRequest& r, const std::string& cuid);
    ServiceReply streamUrl(const ServiceRequest& r, const std::string& cuid);
    ServiceReply resizeImage(const ServiceRequest& r, const std::string& cuid);

    ServiceReply page(std::vector<Json::Value> records, const ServiceRequest& r) const;
    std::vector<Json::Value> videos(const std::vector<std::string>& codes) const;
    ServiceReply userList(const std::vector<std::pair<std::string, std::vector<Json::Value>>>& groups,
                          const ServiceRequest& r) const;
    ServiceReply deletion(const std::vector<std::string>& codes, const std::vector<bool>& found) const;
    Json::Value guideDay(const std::string& channelCode, const ServiceDay& day);

    const Catalog& catalog_;
    ProgrammeGuide& guide_;
    TokenRegistry& tokens_;
    const AccountStore& accounts_;
    UserLists& lists_;
    std::map<std::string, std::string> clients_;  // client id -> secret hash
    std::map<std::string, Route> routes_;
};
