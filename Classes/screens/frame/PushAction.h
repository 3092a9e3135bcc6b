#pragma once
// The action of an opened push notification, as the host stores it under "pushact": a
// prefix naming the kind and a payload, such as "theme, sh000123" or "p1, ch000004".

#include <string>

class PushAction {
public:
    enum class Kind {
        None,         // no known prefix
        Theme,        // "theme, " + promotion (shelf) code
        Vod,          // "vod, " + video code
        Play,         // "play, " + (unsettled)
        PlayChannel,  // "p1, " + channel code
        P2,           // "p2, " + (unsettled)
    };

    // The first prefix found, looked for in the order theme, vod, play, p1, p2; the
    // payload is the text behind the prefix's length, "" when the text is no longer.
    static PushAction parse(const std::string& text);

    // The kinds that open a view of their own; the others fall back to the default first
    // view.
    bool opensView() const;

    Kind kind = Kind::None;
    std::string payload;
};
