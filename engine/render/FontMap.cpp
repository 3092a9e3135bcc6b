/*
 * Chooses a family list and style flags by looking for known fragments in the lowercased font
 * name. Installed fonts are not consulted, and a name with none of the fragments, such as an empty
 * one, gets the regular sans family with the CJK face behind it.
 */
#include "engine/render/FontMap.h"

#include <algorithm>
#include <cctype>

namespace stage {

namespace {

std::string lowered(const std::string& s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

}  // namespace

FontMap::Face FontMap::faceFor(const std::string& fontName) {
    const std::string name = lowered(fontName);
    Face face;
    face.bold = contains(name, "bold") || contains(name, "black") || contains(name, "heavy");
    face.italic = contains(name, "italic") || contains(name, "oblique");

    const char* latin = "DejaVu Sans";
    // The first match wins, so a name with both "mono" and "serif" is monospaced; "serif" beside
    // "sans", as in "MS Sans Serif", keeps the default.
    if (contains(name, "courier") || contains(name, "mono") || contains(name, "consol")) {
        latin = "DejaVu Sans Mono";
    } else if (contains(name, "times") || contains(name, "georgia") ||
               (contains(name, "serif") && !contains(name, "sans"))) {
        latin = "DejaVu Serif";
    } else if (contains(name, "hei") || contains(name, "ming") || contains(name, "jhenghei") || contains(name, "pingfang") ||
               contains(name, "wenquanyi") || contains(name, "\xe9\xbb\x91") /* 黑 */) {
        latin = nullptr;  // a CJK face asked for by name: use ours for everything
    }
    face.families = latin ? std::string(latin) + "," + cjkFamily() : std::string(cjkFamily()) + ",DejaVu Sans";
    return face;
}

}  // namespace stage
