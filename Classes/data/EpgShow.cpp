/*
 * Copies a programme's texts and derives its minutes from them, taking hours at characters 0-1 and
 * minutes at 3-4.
 */
#include "Classes/data/EpgShow.h"

#include "Classes/data/JsonUtil.h"

namespace {

// The number the leading digits of text[pos, pos + 2) spell, 0 when there are none.
int twoDigits(const std::string& text, std::size_t pos) {
    int value = 0;
    for (std::size_t i = pos; i < pos + 2 && i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

void EpgShow::setData(const Json::Value& json) {
    JsonUtil::parse(name, "name", json);
    JsonUtil::parse(intro, "intro", json);
    JsonUtil::parse(starttime, "starttime", json);
    JsonUtil::parse(endtime, "endtime", json);
    JsonUtil::parse(fileKey, "fileKey", json);

    int startHour = 0;
    startMinute = 0;
    // A text under eight characters is not parsed and counts as minute 0.
    if (starttime.size() > 7) {
        startHour = twoDigits(starttime, 0);
        startMinute = startHour * 60 + twoDigits(starttime, 3);
    }
    endMinute = 0;
    if (endtime.size() > 7) {
        int endHour = twoDigits(endtime, 0);
        // For example, 23:30:00 to 00:30:00 starts at 1410; hour 0 becomes 24, so the end is 1470
        // and the duration 60.
        if (endHour < startHour) endHour += 24;  // runs past midnight
        endMinute = endHour * 60 + twoDigits(endtime, 3);
    }
    duration = endMinute - startMinute;
}
