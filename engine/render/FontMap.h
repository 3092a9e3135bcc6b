#pragma once
// Font names as screens and layout files give them ("Tahoma", "Arial", "Helvetica-Bold",
// "" ...) turned into a family list of installed fonts. Latin text takes DejaVu; every
// list ends with a CJK face so Traditional Chinese always finds its glyphs, whatever
// fontconfig would choose as its own fallback.

#include <string>

namespace stage {

class FontMap {
public:
    struct Face {
        std::string families;  // comma-separated, first choice first
        bool bold = false;
        bool italic = false;
    };

    // The face for a font name; an unknown name falls back to the sans-serif face.
    static Face faceFor(const std::string& fontName);

    // The CJK face every family list ends with.
    static const char* cjkFamily() { return "WenQuanYi Micro Hei"; }
};

}  // namespace stage
