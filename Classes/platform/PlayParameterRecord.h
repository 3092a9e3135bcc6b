#pragma once
// The play-parameter record: one JSON object per playback, handed to the host's player as
// jsoncpp's styled text. A screen starts from catalogue() or live(), fills what it knows,
// and plays toStyledString().
//
// Every member is always written with its JSON type, so the player never meets a missing
// key: texts default to "", numbers to 0, flags to false. The device name is URL-escaped
// and the MAC address hashed here, so callers pass both as the device reports them.

#include <string>
#include <vector>

#include <json/value.h>

class PlayParameterRecord {
public:
    // A video of a playlist: its code and the title the player shows.
    struct Video {
        std::string code;
        std::string title;
    };
    // One programme of a channel's day; times as the guide gives them ("hh:mm:ss").
    struct Programme {
        std::string starttime;
        std::string endtime;
        std::string name;
    };
    // A channel the player may switch to; the guide is written for live records only.
    struct Channel {
        std::string code;
        std::string name;
        std::vector<Programme> guide;
    };

    // A video of the catalogue: "LinkType" "vod".
    static PlayParameterRecord catalogue();
    // A live channel: "LinkType" "channel", "VideoType" -1, "Service" 0, the channel guide.
    static PlayParameterRecord live();

    // -- Both kinds -------------------------------------------------------------------
    PlayParameterRecord& setTokens(const std::string& accessToken, const std::string& authToken);
    // `deviceName` is the API device name before escaping, `macAddress` the device's own.
    PlayParameterRecord& setDevice(const std::string& apiDeviceCode, const std::string& deviceName,
                                   const std::string& macAddress);
    PlayParameterRecord& setUser(const std::string& cuid, const std::string& csid);
    PlayParameterRecord& setStream(const std::string& protocol, const std::string& biterate, const std::string& url);
    // A live record carries 1.33 for a ratio that is not above 0.
    PlayParameterRecord& setRatio(double ratio);
    // n videos give n + 1 entries, the last one "" in both arrays; none gives one "" each.
    PlayParameterRecord& setPlaylist(std::vector<Video> videos);
    // The channels in list order. A catalogue record writes exactly these (a screen that
    // offers no channels passes one empty channel); a live record with none writes one
    // "" in each channel array and the key "" in each guide object.
    PlayParameterRecord& setChannels(std::vector<Channel> channels);

    // -- Catalogue --------------------------------------------------------------------
    PlayParameterRecord& setVideo(const std::string& code, const std::string& name);
    PlayParameterRecord& setVideoCount(int count);
    PlayParameterRecord& setScaleView(bool scale);
    PlayParameterRecord& setOpenVodButton(bool open);

    // -- Live -------------------------------------------------------------------------
    // The channel played: its code, and its name as the title shown by the player.
    PlayParameterRecord& setChannel(const std::string& code, const std::string& name);

    Json::Value toJson() const;
    // jsoncpp's styled text of toJson(), members in ascending byte order of their keys,
    // with text in UTF-8.
    std::string toStyledString() const;

private:
    explicit PlayParameterRecord(bool live) : live_(live) {}
    Json::Value playlistArray(bool codes) const;
    Json::Value channelArray(bool codes) const;
    Json::Value guideObject(int column) const;

    bool live_ = false;
    std::string accessToken_, authToken_;
    std::string apiDeviceCode_, apiDeviceName_, macAddressHash_;
    std::string cuid_, csid_;
    std::string protocol_, biterate_, url_;
    std::string videoCode_, videoName_, channelCode_;
    double ratio_ = 0;
    int videoCount_ = 0;
    bool scaleView_ = false;
    bool openVodButton_ = false;
    std::vector<Video> playlist_;
    std::vector<Channel> channels_;
};
