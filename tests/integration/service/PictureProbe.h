#pragma once
// Decodes the pictures the image resizer answers, with the codecs the client's host uses.

#include <string>
#include <vector>

namespace servicetest {

struct Decoded {
    std::string format;  // "png", "jpeg", "gif", or "" when the body is none of them
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // PNG and JPEG only
};

Decoded decodePicture(const std::string& body);

}  // namespace servicetest
