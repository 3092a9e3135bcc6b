#include "Classes/screens/frame/PushAction.h"

namespace {

struct Prefix {
    const char* text;
    PushAction::Kind kind;
};

// In the order they are looked for: a text holding both "vod, " and "theme, " is a
// promotion.
constexpr Prefix kPrefixes[] = {
    {"theme, ", PushAction::Kind::Theme},     {"vod, ", PushAction::Kind::Vod},
    {"play, ", PushAction::Kind::Play},       {"p1, ", PushAction::Kind::PlayChannel},
    {"p2, ", PushAction::Kind::P2},
};

}  // namespace

PushAction PushAction::parse(const std::string& text) {
    PushAction action;
    for (const Prefix& prefix : kPrefixes) {
        if (text.find(prefix.text) == std::string::npos) continue;
        // The host writes the prefix first, so the payload starts at the prefix's length.
        const std::size_t start = std::char_traits<char>::length(prefix.text);
        action.kind = prefix.kind;
        action.payload = text.size() > start ? text.substr(start) : std::string();
        break;
    }
    return action;
}

bool PushAction::opensView() const {
    if (payload.empty()) return false;
    return kind == Kind::Theme || kind == Kind::Vod || kind == Kind::PlayChannel;
}
