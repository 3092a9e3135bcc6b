#pragma once

#include <string>

#include "service/ImageEntry.h"
#include "service/RgbPicture.h"

// Draws a catalogue picture at any size with cairo and pango: a gradient in the item's
// own colour, a few shapes by kind, and the item's title (Traditional Chinese) on it.
// Channel logos are round badges: see-through around the disc where the picture's format
// can say so (PNG, GIF), on the app's dark surface colour where it cannot (JPEG).
class PictureRenderer {
public:
    static constexpr int kMaxSide = 2048;

    // An empty picture when the size is out of range or drawing fails.
    static RgbPicture render(const ImageEntry& entry, int width, int height);
    // A title that needs two lines, broken so that neither is a lone character: at the
    // space nearest the middle when it has one, else after its first half.
    static std::string twoLines(const std::string& title);
};
