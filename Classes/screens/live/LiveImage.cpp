#include "Classes/screens/live/LiveImage.h"

LiveImage::LogoMap LiveImage::creasteMap() {
    return {
        {"ch000001", "logo_12-off.png"}, {"ch000002", "logo_03-off.png"}, {"ch000003", "logo_02-off.png"},
        {"ch000004", "logo_04-off.png"}, {"ch000006", "logo_10-off.png"}, {"ch000007", "logo_05-off.png"},
        {"ch000008", "logo_07-off.png"}, {"ch000009", "logo_08-off.png"}, {"ch000010", "logo_06-off.png"},
        {"ch000013", "logo_09-off.png"}, {"ch000014", "logo_01-off.png"}, {"ch000015", "logo_13-off.png"},
        {"ch000016", "logo_14-off.png"}, {"ch000017", "logo_15-off.png"},
    };
}

const LiveImage::LogoMap& LiveImage::logos() {
    static const LogoMap s_logos = creasteMap();
    return s_logos;
}

std::string LiveImage::logoOf(const std::string& channelCode) {
    const LogoMap& table = logos();
    auto it = table.find(channelCode);
    return it == table.end() ? std::string() : it->second;
}
