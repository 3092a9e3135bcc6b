/*
 * Gathers what a screen knows about one playback and writes it as a JSON object for the host's
 * player. The setters store values and return the record for chaining; a later call replaces what
 * an earlier one stored. The kind is fixed by catalogue() or live(), and toJson() consults it to
 * blank or replace the values that belong to the other kind, so a setter of the wrong kind is
 * mostly harmless. toJson() changes nothing in the record and may be called repeatedly.
 */
#include "Classes/platform/PlayParameterRecord.h"

#include <cmath>

#include <json/writer.h>

#include "Classes/net/FUtils.h"

namespace {

// What a live record carries when the stream answer gives no usable picture ratio.
constexpr double kDefaultLiveRatio = 1.33;

// Chooses which part of a programme guideObject() writes; the three guide objects of a live record
// differ in this alone.
enum GuideColumn { kProgram, kStartTime, kEndTime };

// An array holding one "", not an empty array: the form written where a live record has no
// channels or a channel has no guide.
Json::Value singleEmptyText() {
    Json::Value array(Json::arrayValue);
    array.append("");
    return array;
}

}  // namespace

PlayParameterRecord PlayParameterRecord::catalogue() { return PlayParameterRecord(false); }

PlayParameterRecord PlayParameterRecord::live() { return PlayParameterRecord(true); }

PlayParameterRecord& PlayParameterRecord::setTokens(const std::string& accessToken, const std::string& authToken) {
    accessToken_ = accessToken;
    authToken_ = authToken;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setDevice(const std::string& apiDeviceCode, const std::string& deviceName,
                                                    const std::string& macAddress) {
    apiDeviceCode_ = apiDeviceCode;
    // The name is kept in escaped form and the address as its digest, so passing values that were
    // already escaped or hashed would apply the step twice.
    apiDeviceName_ = FUtils::Codec::URLEncoded(deviceName);
    macAddressHash_ = FUtils::Codec::md5(macAddress);
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setUser(const std::string& cuid, const std::string& csid) {
    cuid_ = cuid;
    csid_ = csid;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setStream(const std::string& protocol, const std::string& biterate,
                                                    const std::string& url) {
    protocol_ = protocol;
    biterate_ = biterate;
    url_ = url;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setRatio(double ratio) {
    // Kept as given; toJson() deals with NaN, infinity and values that are not above 0.
    ratio_ = ratio;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setPlaylist(std::vector<Video> videos) {
    playlist_ = std::move(videos);
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setChannels(std::vector<Channel> channels) {
    channels_ = std::move(channels);
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setVideo(const std::string& code, const std::string& name) {
    // Shares videoName_ with setChannel(), so the later of the two calls decides the title.
    videoCode_ = code;
    videoName_ = name;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setVideoCount(int count) {
    videoCount_ = count;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setScaleView(bool scale) {
    scaleView_ = scale;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setOpenVodButton(bool open) {
    openVodButton_ = open;
    return *this;
}

PlayParameterRecord& PlayParameterRecord::setChannel(const std::string& code, const std::string& name) {
    channelCode_ = code;
    videoName_ = name;
    return *this;
}

// Called once for codes and once for titles over the same list, so an index means the same video
// in both arrays. Videos a and b give the codes "a", "b", "".
Json::Value PlayParameterRecord::playlistArray(bool codes) const {
    Json::Value array(Json::arrayValue);
    for (const Video& video : playlist_) array.append(codes ? video.code : video.title);
    // The player finds the end of the list by its empty entry.
    array.append("");
    return array;
}

// Unlike the playlist arrays, these get no closing "" after real channels. A catalogue record
// without channels gives an empty array.
Json::Value PlayParameterRecord::channelArray(bool codes) const {
    if (live_ && channels_.empty()) return singleEmptyText();
    Json::Value array(Json::arrayValue);
    for (const Channel& channel : channels_) array.append(codes ? channel.code : channel.name);
    return array;
}

// Builds an object keyed by channel code, with one array per channel. If two channels share a
// code, the later one replaces the earlier one's array.
Json::Value PlayParameterRecord::guideObject(int column) const {
    Json::Value object(Json::objectValue);
    if (channels_.empty()) {
        object[""] = singleEmptyText();
        return object;
    }
    for (const Channel& channel : channels_) {
        if (channel.guide.empty()) {
            // A channel without a guide still gets its key, so a lookup by any listed code finds
            // an array.
            object[channel.code] = singleEmptyText();
            continue;
        }
        Json::Value entries(Json::arrayValue);
        for (const Programme& p : channel.guide) {
            switch (column) {
                // Drops the seconds: "08:30:00" and "News" give "08:30 News". A start time shorter
                // than five characters is used whole.
                case kProgram: entries.append(p.starttime.substr(0, 5) + " " + p.name); break;
                case kStartTime: entries.append(p.starttime); break;
                default: entries.append(p.endtime); break;
            }
        }
        object[channel.code] = entries;
    }
    return object;
}

Json::Value PlayParameterRecord::toJson() const {
    Json::Value record(Json::objectValue);
    record["AccessToken"] = accessToken_;
    record["AuthToken"] = authToken_;
    record["ApiDeviceCode"] = apiDeviceCode_;
    record["ApiDeviceName"] = apiDeviceName_;
    record["MacAddress"] = macAddressHash_;
    record["Cuid"] = cuid_;
    record["Csid"] = csid_;
    record["Protocol"] = protocol_;
    record["Biterate"] = biterate_;
    record["FileType"] = "01";
    record["Url"] = url_;
    record["LinkType"] = live_ ? "channel" : "vod";
    // A live record blanks the video code and a catalogue record blanks the channel code, whatever
    // the setters stored, so the two are never both filled.
    record["VideoCode"] = live_ ? std::string() : videoCode_;
    record["VideoName"] = videoName_;
    record["ChannelCode"] = live_ ? channelCode_ : std::string();

    // JSON has no NaN or infinity; such a ratio is as good as none.
    double ratio = std::isfinite(ratio_) ? ratio_ : 0.0;
    // Applies to live records only: a ratio of -2 or NaN becomes 1.33 there, while a catalogue
    // record writes -2 and 0.
    if (live_ && !(ratio > 0)) ratio = kDefaultLiveRatio;
    record["Ratio"] = ratio;

    // This count is the caller's own number and is not derived from the playlist, so the two can
    // differ.
    record["VideoCount"] = live_ ? 0 : videoCount_;
    record["ScaleView"] = live_ ? false : scaleView_;
    record["OpenVodButton"] = live_ ? false : openVodButton_;
    record["VideoFileCode"] = playlistArray(true);
    record["VideoFileTitle"] = playlistArray(false);
    record["ChannelNameArray"] = channelArray(false);
    record["ChannelCodeArray"] = channelArray(true);
    // A catalogue record has none of these keys, even when its channels carry a guide.
    if (live_) {
        record["ChannelProgram"] = guideObject(kProgram);
        record["ChannelProgramStartTime"] = guideObject(kStartTime);
        record["ChannelProgramEndTime"] = guideObject(kEndTime);
        record["VideoType"] = -1;
        record["Service"] = 0;
    }
    return record;
}

std::string PlayParameterRecord::toStyledString() const {
    // jsoncpp's styled form, except that text stays UTF-8 instead of \u escapes, so that
    // the host and its logs read titles as they are.
    Json::StreamWriterBuilder styled;
    styled["emitUTF8"] = true;
    // writeString ends without a line break, so the newline is added here.
    return Json::writeString(styled, toJson()) + "\n";
}
