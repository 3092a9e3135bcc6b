#pragma once

#include <vector>

// An opaque picture, 8-bit red, green, blue per pixel, rows top to bottom.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};
