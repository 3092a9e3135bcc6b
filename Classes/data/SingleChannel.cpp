/*
 * Fills a live channel from its JSON object, member by member, and resets it.
 */
#include "Classes/data/SingleChannel.h"

#include "Classes/data/JsonUtil.h"

// The qualified call resets the SingleChannel part alone; fields added by a derived class would
// survive it.
void SingleChannel::clear() { SingleChannel::operator=(SingleChannel()); }

void SingleChannel::setData(const Json::Value& json) {
    JsonUtil::parse(ordernum, "ordernum", json);
    JsonUtil::parse(channelcode, "channelcode", json);
    JsonUtil::parse(channelname, "channelname", json);
    JsonUtil::parse(channeltype, "channeltype", json);
    images = JsonUtil::list<Image>(json, "images", JsonUtil::Elements::All);
    categorys = JsonUtil::list<Category>(json, "categorys", JsonUtil::Elements::All);
    // The description receives the whole channel object, not one member of it.
    description.setData(json);
    JsonUtil::parse(offshelftime, "offshelftime", json);
    JsonUtil::parse(onshelftime, "onshelftime", json);
    JsonUtil::parse(signalcode, "signalcode", json);
}
