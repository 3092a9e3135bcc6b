#pragma once

#include <string>

#include "service/ImageEntry.h"
#include "service/RgbPicture.h"

// Writes a picture as PNG (libpng), JPEG (libjpeg) or GIF89a (giflib, colours reduced to
// a 256-entry palette). Each returns false and leaves `out` empty when encoding fails.
class PictureEncoder {
public:
    static bool encode(const RgbPicture& picture, ImageEntry::Format format, std::string& out);
    static const char* contentType(ImageEntry::Format format);

    static bool png(const RgbPicture& picture, std::string& out);
    static bool jpeg(const RgbPicture& picture, std::string& out);
    static bool gif(const RgbPicture& picture, std::string& out);
};
