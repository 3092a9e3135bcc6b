/*
 * Flattens a guide day and its first programme into one record.
 */
#include "Classes/data/NowPlaying.h"

#include "Classes/data/JsonUtil.h"

void NowPlaying::setData(const Json::Value& day) {
    JsonUtil::parse(epgtime, "epgtime", day);
    // A null value has no members, so without a programme the reads below empty the four texts.
    static const Json::Value kNone;
    const Json::Value* epgs = JsonUtil::array(day, "epgs");
    const Json::Value* first = epgs ? JsonUtil::element(*epgs, 0) : nullptr;
    const Json::Value& show = first ? *first : kNone;
    JsonUtil::parse(name, "name", show);
    JsonUtil::parse(intro, "intro", show);
    JsonUtil::parse(starttime, "starttime", show);
    JsonUtil::parse(endtime, "endtime", show);
}
