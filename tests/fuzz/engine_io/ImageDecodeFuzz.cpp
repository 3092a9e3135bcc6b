// Feeds arbitrary bytes to the image decoder. A picture that decodes must have consistent
// sizes and must survive a PNG round trip unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        stage::setLogSink([](stage::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;

    stage::Image image;
    if (!image.initWithImageData(data, size)) {
        if (image.isValid() || !image.getData().empty()) std::abort();
        return 0;
    }
    if (image.getWidth() <= 0 || image.getHeight() <= 0 ||
        image.getDataLen() != std::size_t(image.getWidth()) * image.getHeight() * 4)
        std::abort();

    if (image.getDataLen() <= 256 * 1024) {
        std::vector<unsigned char> png;
        if (!image.encodePNG(png)) std::abort();
        stage::Image again;
        if (!again.initWithImageData(png.data(), png.size()) || again.getData() != image.getData()) std::abort();
    }
    return 0;
}
