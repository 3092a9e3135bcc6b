#pragma once

#include <string>

// What the image resizer draws for one image code.
struct ImageEntry {
    enum class Kind { Poster, Logo, Banner, News, Still };
    enum class Format { Png, Jpeg, Gif };

    Kind kind = Kind::Poster;
    Format format = Format::Png;
    std::string title;    // the item's name, drawn large
    std::string caption;  // a second, smaller line
    int colourIndex = 0;  // position among all pictures; spreads the hues apart
    int defaultWidth = 208;
    int defaultHeight = 312;
};
