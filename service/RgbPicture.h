#pragma once

#include <vector>

// A picture, 8-bit red, green, blue per pixel, rows top to bottom; with `alpha` (one
// byte a pixel, straight) when it has see-through parts, opaque when that is empty.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> alpha;
};
