/*
 * Turns a rendered canvas into a pass or a failure by measuring it against a PNG kept in the
 * source tree. The canvas is first made an image; in update mode that image becomes the reference
 * and nothing is compared. Otherwise the reference is read, the sizes must agree, and the pixels
 * are counted while a diff picture is built beside them. Paths come from environment variables
 * with fallbacks, so a run without them uses the working directory and /tmp.
 */
#include "golden/render/GoldenImage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace rendertest {

namespace {

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? std::string(v) : fallback;
}

bool readImage(const std::string& path, stage::Image& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return image.initWithImageData(bytes.data(), bytes.size());
}

}  // namespace

std::string GoldenImage::referencePath(const std::string& name) {
    return envOr("VEXO_SOURCE_DIR", ".") + "/tests/golden/references/" + name + ".png";
}

std::string GoldenImage::outputDir() { return envOr("VEXO_BUILD_DIR", "/tmp") + "/golden-out"; }

testing::AssertionResult GoldenImage::matches(const stage::Canvas& canvas, const std::string& name) {
    stage::Image actual = canvas.toImage();
    if (!actual.isValid()) return testing::AssertionFailure() << "nothing was rendered for " << name;
    const std::string reference = referencePath(name);

    // This comes before the reference is read, so a picture that has no reference yet can get its
    // first one. Only the exact value "1" counts.
    if (envOr("VEXO_UPDATE_GOLDEN", "") == "1") {
        if (!actual.saveToPNG(reference)) return testing::AssertionFailure() << "cannot write " << reference;
        std::printf("golden: rewrote %s\n", reference.c_str());
        return testing::AssertionSuccess();
    }

    // An error here does not decide the result; the directory only serves the pictures written on
    // failure.
    std::error_code ignored;
    std::filesystem::create_directories(outputDir(), ignored);
    const std::string actualPath = outputDir() + "/" + name + "-actual.png";
    const std::string diffPath = outputDir() + "/" + name + "-diff.png";

    stage::Image expected;
    if (!readImage(reference, expected)) {
        actual.saveToPNG(actualPath);
        return testing::AssertionFailure() << "no reference " << reference << " (actual written to " << actualPath
                                           << "; VEXO_UPDATE_GOLDEN=1 makes it the reference)";
    }
    // The loop below indexes both buffers with one offset, so unequal sizes must leave here.
    if (expected.getWidth() != actual.getWidth() || expected.getHeight() != actual.getHeight()) {
        actual.saveToPNG(actualPath);
        return testing::AssertionFailure() << name << ": size " << actual.getWidth() << "x" << actual.getHeight()
                                           << " but the reference is " << expected.getWidth() << "x"
                                           << expected.getHeight() << " (actual: " << actualPath << ")";
    }

    const auto& a = actual.getData();
    const auto& e = expected.getData();
    std::vector<unsigned char> diff(a.size());
    int differing = 0, worst = 0;
    for (std::size_t i = 0; i < a.size(); i += 4) {
        int d = 0;
        // The worst of the four channels decides: differences of 3, 0, 14 and 0 give 14, above 12,
        // and count as one pixel.
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[i + c]) - int(e[i + c])));
        worst = std::max(worst, d);
        if (d > kTolerance) {
            ++differing;
            diff[i] = 255;
            diff[i + 1] = diff[i + 2] = 0;
        } else {
            // For byte channels the sum is at most 765, so the grey runs from 160 to 765 / 12 +
            // 160 = 223: pale and within a byte.
            unsigned char grey = static_cast<unsigned char>((a[i] + a[i + 1] + a[i + 2]) / 12 + 160);
            diff[i] = diff[i + 1] = diff[i + 2] = grey;
        }
        diff[i + 3] = 255;
    }
    const int pixels = actual.getWidth() * actual.getHeight();
    // One pixel in a thousand, but at least 20: a 320 x 240 picture has 76800 pixels and may
    // differ in 76.
    const int allowed = std::max(20, pixels / 1000);
    if (differing <= allowed) return testing::AssertionSuccess();

    stage::Image diffImage;
    diffImage.initWithRawData(diff.data(), actual.getWidth(), actual.getHeight());
    actual.saveToPNG(actualPath);
    diffImage.saveToPNG(diffPath);
    return testing::AssertionFailure() << name << ": " << differing << " pixels differ by more than " << kTolerance
                                       << " (allowed " << allowed << ", worst " << worst << "); actual "
                                       << actualPath << ", diff " << diffPath << ", reference " << reference;
}

}  // namespace rendertest
