/*
 * Runs pictures made in memory through the image decoder and compares size, format, alpha flag and
 * pixels with values worked out beforehand. One table of fixtures, built per call, feeds the tests
 * for normal decoding, for cut files and for changed bytes, so a format added there is exercised
 * by all of them. Decoded data is taken to be straight RGBA, 4 bytes a pixel with no row padding.
 * Other tests give the decoder signatures, noise, oversized headers and raw buffers, and check
 * that a refused input leaves an image without pixels. The last ones write files and read them
 * back through a scratch folder.
 */
#include "engine/io/Image.h"

#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "unit/engine_io/ImageFixtures.h"
#include "unit/engine_io/IoTestSupport.h"

using stage::Image;
using Format = stage::Image::Format;

namespace {

// Small, odd and unequal sides: swapping width and height or padding the rows would show up as a
// wrong size or shifted pixels.
constexpr int kW = 7, kH = 5;

// Largest per-channel difference between the image and `expected`.
int maxDifference(const Image& image, const std::vector<iotest::Rgba>& expected) {
    std::vector<unsigned char> want = iotest::flatten(expected);
    // 256 is one more than two bytes can differ by (255), so a wrong size fails at whatever
    // tolerance a fixture allows.
    if (image.getData().size() != want.size()) return 256;
    int worst = 0;
    // Both bytes are widened to int first, so 10 against 200 gives -190 and then 190 instead of
    // wrapping around.
    for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::abs(int(image.getData()[i]) - int(want[i])));
    return worst;
}

// Lossy codecs average colour over blocks; smooth ramps survive that closely.
std::vector<iotest::Rgba> smooth(std::vector<iotest::Rgba> pixels) {
    // The sum is taken as int, so 255 + 255 = 510 halves to 255 and fits a byte again; (200, 100,
    // 0) becomes (200, 100, 150). Alpha is forced to 255 because these pixels go through encodings
    // that carry no alpha.
    for (auto& p : pixels) p.b = static_cast<std::uint8_t>((p.r + p.g) / 2), p.a = 255;
    return pixels;
}

// Expected result of the gray JPEG: the green value is copied to red and blue, so (10, 60, 200)
// becomes (60, 60, 60, 255).
std::vector<iotest::Rgba> grey(std::vector<iotest::Rgba> pixels) {
    for (auto& p : pixels) p.r = p.b = p.g, p.a = 255;
    return pixels;
}

// One encoded file together with what decoding it must give. The entries are filled by position,
// so the order of the fields matters.
struct Fixture {
    std::string name;
    std::vector<unsigned char> bytes;
    Format format;
    std::vector<iotest::Rgba> expected;
    // Largest difference accepted in a single channel; 0 demands an exact match.
    int tolerance;
    bool hasAlpha;
};

// One fixture per decodable variant, encoded by the codec libraries themselves.
std::vector<Fixture> allFixtures(const std::string& scratchDir) {
    using iotest::PngKind;
    using iotest::JpegKind;
    // Three versions of the same size: with alpha, fully opaque, and opaque with blue following
    // red and green for the lossy encoders.
    const auto alpha = iotest::samplePixels(kW, kH, true);
    const auto solid = iotest::samplePixels(kW, kH, false);
    const auto ramps = smooth(solid);
    std::vector<Fixture> out;
    const std::pair<PngKind, const char*> pngKinds[] = {
        {PngKind::Rgba8, "png rgba8"},         {PngKind::Rgb8, "png rgb8"},
        {PngKind::Gray8, "png gray8"},         {PngKind::GrayAlpha8, "png gray+alpha"},
        {PngKind::PaletteWithTransparency, "png palette+tRNS"},
        {PngKind::Rgba16, "png rgba16"},       {PngKind::Rgba8Interlaced, "png interlaced"},
        {PngKind::Gray1, "png gray1"},
    };
    for (auto [kind, name] : pngKinds) {
        // Declared inside the loop so that each kind starts with an empty vector. The encoder
        // fills it, because kinds without alpha or colour cannot give back the source pixels.
        std::vector<iotest::Rgba> expected;
        auto bytes = iotest::encodePng(kind, alpha, kW, kH, expected);
        // The remaining kinds, Rgb8, Gray8 and Gray1, have nowhere to keep alpha, so they must
        // decode as opaque although their source pixels have it.
        bool hasAlpha = kind == PngKind::Rgba8 || kind == PngKind::GrayAlpha8 ||
                        kind == PngKind::PaletteWithTransparency || kind == PngKind::Rgba16 ||
                        kind == PngKind::Rgba8Interlaced;
        // PNG is lossless, hence tolerance 0 even for the 16-bit and interlaced kinds.
        out.push_back({name, bytes, Format::Png, expected, 0, hasAlpha});
    }
    // Lossy: close enough to tell channels apart and in order, not exact.
    out.push_back({"jpeg baseline", iotest::encodeJpeg(JpegKind::Baseline, ramps, kW, kH), Format::Jpeg, ramps, 40, false});
    out.push_back({"jpeg progressive", iotest::encodeJpeg(JpegKind::Progressive, ramps, kW, kH), Format::Jpeg, ramps, 40,
                   false});
    // With a single channel there is no separate colour information to be averaged, so the plain
    // opaque pixels will do and the tolerance is tighter than for the colour JPEGs.
    out.push_back({"jpeg gray", iotest::encodeJpeg(JpegKind::Gray, solid, kW, kH), Format::Jpeg, grey(solid), 24, false});
    out.push_back({"jpeg adobe cmyk", iotest::encodeJpeg(JpegKind::AdobeCmyk, ramps, kW, kH), Format::Jpeg, ramps, 40,
                   false});
    // libtiff premultiplies; undoing it loses a little where alpha is small.
    out.push_back({"tiff rgba le", iotest::encodeTiff(alpha, kW, kH, true, false, false, scratchDir + "/a.tif"),
                   Format::Tiff, alpha, 3, true});
    // Opaque pixels are unchanged by premultiplying and LZW loses nothing, so this TIFF has to
    // match exactly.
    out.push_back({"tiff rgb be lzw", iotest::encodeTiff(solid, kW, kH, false, true, true, scratchDir + "/b.tif"),
                   Format::Tiff, solid, 0, false});
    out.push_back({"webp lossless", iotest::encodeWebp(alpha, kW, kH, true), Format::Webp, alpha, 0, true});
    // The ramps are opaque, so the lossy file must report no alpha, unlike the lossless one before
    // it.
    out.push_back({"webp lossy", iotest::encodeWebp(ramps, kW, kH, false), Format::Webp, ramps, 40, false});
    return out;
}

class ImageTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture object per test, so tests never see each other's
    // files.
    iotest::TempDir dir;
};

TEST_F(ImageTest, EveryFormatDecodesByContent) {
    const auto fixtures = allFixtures(dir.path());
    for (std::size_t index = 0; index < fixtures.size(); ++index) {
        const Fixture& f = fixtures[index];
        // An encoder that failed would otherwise look like a decoder fault; the fixture name in
        // the message tells which entry it was.
        ASSERT_FALSE(f.bytes.empty()) << f.name;
        EXPECT_EQ(Image::detectFormat(f.bytes.data(), f.bytes.size()), f.format) << f.name;
        Image image;
        ASSERT_TRUE(image.initWithImageData(f.bytes.data(), f.bytes.size())) << f.name;
        EXPECT_EQ(image.getFormat(), f.format) << f.name;
        EXPECT_EQ(image.getWidth(), kW) << f.name;
        EXPECT_EQ(image.getHeight(), kH) << f.name;
        // 7 x 5 pixels at 4 bytes each: 140 bytes, also for gray and RGB sources.
        EXPECT_EQ(image.getDataLen(), std::size_t(kW * kH * 4)) << f.name;
        EXPECT_LE(maxDifference(image, f.expected), f.tolerance) << f.name;
        EXPECT_EQ(image.hasAlpha(), f.hasAlpha) << f.name;

        // The file name plays no part: a PNG called .jpg is still a PNG.
        std::string path = dir / ("picture-" + std::to_string(index) + ".jpg");
        iotest::writeFile(path, f.bytes);
        Image fromFile;
        ASSERT_TRUE(fromFile.initWithImageFile(path)) << f.name;
        // Compared with the first decode instead of the expected pixels, so even the lossy formats
        // must agree to the byte.
        EXPECT_EQ(fromFile.getData(), image.getData()) << f.name;
    }
}

TEST_F(ImageTest, StraightAlphaIsKeptExactly) {
    // Colour under low alpha is where premultiplied storage would show.
    std::vector<iotest::Rgba> pixels = {{200, 100, 50, 128}, {255, 255, 255, 1}, {10, 20, 30, 0}, {0, 0, 0, 255}};
    // Filled by the encoder but not used: the comparison below is with the source pixels
    // themselves. Premultiplied storage would turn (10, 20, 30, 0) into black, with no way back.
    std::vector<iotest::Rgba> expected;
    auto png = iotest::encodePng(iotest::PngKind::Rgba8, pixels, 2, 2, expected);
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    EXPECT_EQ(maxDifference(image, pixels), 0);

    auto webp = iotest::encodeWebp({{200, 100, 50, 128}, {90, 80, 70, 200}}, 2, 1, true);
    // The same object is decoded into again. The picture shrinks from 2 x 2 to 2 x 1, so leftover
    // pixels would make the sizes differ and give 256.
    ASSERT_TRUE(image.initWithImageData(webp.data(), webp.size()));
    EXPECT_EQ(maxDifference(image, {{200, 100, 50, 128}, {90, 80, 70, 200}}), 0);

    auto tiff = iotest::encodeTiff({{200, 100, 50, 128}, {90, 80, 70, 200}}, 2, 1, true, false, false, dir / "s.tif");
    ASSERT_TRUE(image.initWithImageData(tiff.data(), tiff.size()));
    // One step of rounding is allowed: 200 at alpha 128 is stored as 200 * 128 / 255, about 100,
    // and comes back as 100 * 255 / 128, about 199.
    EXPECT_LE(maxDifference(image, {{200, 100, 50, 128}, {90, 80, 70, 200}}), 1);
}

TEST_F(ImageTest, GifIsRecognisedButNotDecoded) {
    auto gif = iotest::gifFile();
    EXPECT_EQ(Image::detectFormat(gif.data(), gif.size()), Format::Gif);
    // The older signature followed only by a 1 x 1 size: ten bytes are enough for detection,
    // though they hold no picture.
    const unsigned char gif87[] = {'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0};
    EXPECT_EQ(Image::detectFormat(gif87, sizeof gif87), Format::Gif);

    Image image;
    EXPECT_FALSE(image.initWithImageData(gif.data(), gif.size()));
    // The format stays readable after the failure, so a caller can tell a known but undecodable
    // file from an unknown one.
    EXPECT_EQ(image.getFormat(), Format::Gif);
    EXPECT_FALSE(image.isValid());
    EXPECT_TRUE(image.getData().empty());
}

TEST_F(ImageTest, DetectFormatLooksOnlyAtTheMagic) {
    // Entries holding zero bytes give their length explicitly, since a plain literal would end at
    // the first zero. The length also makes the short cases: 11 bytes of the RIFF header stop
    // after "WEB", one byte before the mark is complete.
    struct Case {
        std::string bytes;
        Format format;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), Format::Png},
        {std::string("\x89PNG\r\n\x1a", 7), Format::Unknown},
        {"\xff\xd8\xff\xe0", Format::Jpeg},
        {"\xff\xd8", Format::Unknown},
        {std::string("II*\0", 4), Format::Tiff},
        {std::string("MM\0*", 4), Format::Tiff},
        {std::string("II+\0", 4), Format::Tiff},
        {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), Format::Webp},
        {std::string("RIFF\x10\0\0\0WEBP", 11), Format::Unknown},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), Format::Unknown},
        {"GIF89a", Format::Gif},
        {"GIF88a", Format::Unknown},
        {"<html>GIF89a</html>", Format::Unknown},
        {"", Format::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Image::detectFormat(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.format)
            << Image::formatName(c.format) << " " << c.bytes.size();
    // A null pointer with a non-zero length must be turned down before anything is read.
    EXPECT_EQ(Image::detectFormat(nullptr, 10), Format::Unknown);
}

TEST_F(ImageTest, EveryCutOfAFileIsRefused) {
    // A download cut short must never pass as a picture. TIFF keeps its directory at the
    // end, where a cut may leave a readable picture, so it is checked apart.
    for (const auto& f : allFixtures(dir.path())) {
        if (f.format == Format::Tiff) continue;
        // Runs from the empty input to one byte short of the whole file, so even losing just the
        // last byte has to be noticed.
        for (std::size_t len = 0; len < f.bytes.size(); ++len) {
            // A new object for each length, so that empty data really comes from this attempt.
            Image image;
            EXPECT_FALSE(image.initWithImageData(f.bytes.data(), len)) << f.name << " cut at " << len;
            EXPECT_FALSE(image.isValid());
            EXPECT_TRUE(image.getData().empty());
        }
    }
}

TEST_F(ImageTest, CutTiffFilesDoNotCrash) {
    for (const auto& f : allFixtures(dir.path())) {
        if (f.format != Format::Tiff) continue;
        for (std::size_t len = 0; len < f.bytes.size(); ++len) {
            Image image;
            if (image.initWithImageData(f.bytes.data(), len)) {
                // The cast comes first, which makes the whole product std::size_t instead of int.
                EXPECT_EQ(image.getDataLen(), std::size_t(image.getWidth()) * image.getHeight() * 4);
            } else {
                EXPECT_TRUE(image.getData().empty());
            }
        }
        // Cut inside the pixel data and the header: refused.
        Image image;
        // 16 bytes are the 8-byte TIFF header and only 8 bytes after it, too few for a directory.
        EXPECT_FALSE(image.initWithImageData(f.bytes.data(), 16)) << f.name;
        EXPECT_FALSE(image.initWithImageData(f.bytes.data(), f.bytes.size() / 2)) << f.name;
    }
}

TEST_F(ImageTest, GarbageBehindEachMagicIsRefused) {
    // A fixed seed gives the same bytes on each run, so a failing magic and round can be repeated.
    std::mt19937 random(1234);
    const std::string magics[] = {std::string("\x89PNG\r\n\x1a\n", 8), "\xff\xd8\xff", std::string("II*\0", 4),
                                  std::string("MM\0*", 4), std::string("RIFF\xff\0\0\0WEBPVP8 ", 16),
                                  std::string("RIFF\xff\0\0\0WEBPVP8L", 16), std::string("RIFF\xff\0\0\0WEBPVP8X", 16), "", "GIF89a"};
    for (const auto& magic : magics) {
        for (int round = 0; round < 50; ++round) {
            std::vector<unsigned char> bytes(magic.begin(), magic.end());
            // 0 to 299 bytes follow the magic; with a tail of 0 the magic stands alone, and with
            // the empty magic the input is pure noise.
            std::size_t tail = random() % 300;
            for (std::size_t i = 0; i < tail; ++i) bytes.push_back(static_cast<unsigned char>(random()));
            Image image;
            EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size())) << magic.size() << "/" << round;
            EXPECT_TRUE(image.getData().empty());
        }
    }
    Image image;
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    const unsigned char zeros[64] = {};
    EXPECT_FALSE(image.initWithImageData(zeros, sizeof zeros));
}

TEST_F(ImageTest, CorruptedBytesInsideValidFilesAreHandled) {
    // Every single-byte change of each small fixture: decoding may succeed or fail, but an
    // image that decodes has consistent sizes, and nothing crashes (the sanitizer builds
    // check memory as well).
    for (const auto& f : allFixtures(dir.path())) {
        // A copy, because the fixture is const and one byte at a time is changed in place.
        std::vector<unsigned char> bytes = f.bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            unsigned char saved = bytes[i];
            // XOR with a non-zero value always changes the byte: 0x89 becomes 0xd3.
            bytes[i] = static_cast<unsigned char>(saved ^ 0x5a);
            Image image;
            if (image.initWithImageData(bytes.data(), bytes.size())) {
                // Measured against the size the image reports, not 7 x 5, since the changed byte
                // may lie in the header and alter the dimensions.
                EXPECT_EQ(image.getDataLen(), std::size_t(image.getWidth()) * image.getHeight() * 4) << f.name;
            }
            // Put back before moving on, so exactly one byte differs from the valid file at a
            // time.
            bytes[i] = saved;
        }
    }
}

TEST_F(ImageTest, HugeDimensionsAreRefusedBeforeAllocating) {
    // The values cover different limits: 10000 x 10000 would need 400,000,000 bytes, 30000 x 30000
    // needs 3,600,000,000, more than a signed 32-bit int holds, while 16385 x 1 is long on one
    // side but needs only 65,540.
    struct Case {
        std::uint32_t width, height;
    } cases[] = {{30000, 30000}, {16385, 1}, {10000, 10000}, {1, 0x7fffffff}, {0xffffffff, 0xffffffff}};
    for (const auto& c : cases) {
        auto bytes = iotest::pngWithHeader(c.width, c.height);
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size())) << c.width << "x" << c.height;
    }
    // The same construction at a plausible size gets as far as the missing pixel data.
    auto small = iotest::pngWithHeader(4, 4);
    Image image;
    EXPECT_FALSE(image.initWithImageData(small.data(), small.size()));

    // 16 bytes are exactly 2 x 2 x 4, enough for the one call below that must succeed. The refused
    // calls have to be stopped by their arguments, as a row of kMaxSide + 1 pixels would run past
    // this buffer.
    std::vector<unsigned char> raw(16);
    EXPECT_FALSE(image.initWithRawData(raw.data(), 0, 4));
    EXPECT_FALSE(image.initWithRawData(raw.data(), Image::kMaxSide + 1, 1));
    EXPECT_FALSE(image.initWithRawData(nullptr, 2, 2));
    EXPECT_TRUE(image.initWithRawData(raw.data(), 2, 2));
}

TEST_F(ImageTest, SaveToPngRoundTripsAndKeepsOpaquePicturesSmall) {
    for (bool withAlpha : {true, false}) {
        auto pixels = iotest::flatten(iotest::samplePixels(kW, kH, withAlpha));
        Image source;
        ASSERT_TRUE(source.initWithRawData(pixels.data(), kW, kH));
        // Raw data carries no alpha flag; the answer has to follow from the alpha bytes, which are
        // all 255 in the opaque round.
        EXPECT_EQ(source.hasAlpha(), withAlpha);
        std::string path = dir / (withAlpha ? "alpha.png" : "opaque.png");
        ASSERT_TRUE(source.saveToPNG(path));

        std::string file = iotest::readFile(path);
        // Guards the index below. Colour type is byte 25: 8 of signature, 4 of length, 4 of chunk
        // type, 4 + 4 of width and height, 1 of bit depth.
        ASSERT_GT(file.size(), 26u);
        // IHDR colour type: 6 is RGBA, 2 is RGB.
        EXPECT_EQ(int(static_cast<unsigned char>(file[25])), withAlpha ? 6 : 2);

        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(path));
        // For the opaque picture the file holds three channels, so the decoder must add alpha 255
        // to get the same bytes back.
        EXPECT_EQ(decoded.getData(), pixels);
        EXPECT_EQ(decoded.hasAlpha(), withAlpha);
    }

    Image empty;
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(empty.encodePNG(bytes));
    EXPECT_FALSE(empty.saveToPNG(dir / "empty.png"));
    // A refused save must not leave an empty file behind.
    EXPECT_FALSE(stage::FileUtils::getInstance().isFileExist(dir / "empty.png"));
}

TEST_F(ImageTest, MissingOrUndecodableFilesFail) {
    iotest::LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(dir / "missing.png"));
    iotest::writeFile(dir / "text.png", "<html>not found</html>");
    EXPECT_FALSE(image.initWithImageFile(dir / "text.png"));
    EXPECT_EQ(image.getFormat(), Format::Unknown);
    // Two loads have failed by now, yet exactly one warning with this tag is expected.
    EXPECT_EQ(log.count(stage::LogLevel::Warn, "Image"), 1);

    // A failed decode leaves nothing of an earlier picture behind.
    auto pixels = iotest::flatten(iotest::samplePixels(2, 2, false));
    // Gives the image real pixels first, so the checks after the failed GIF decode prove that they
    // were cleared.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 2, 2));
    auto gif = iotest::gifFile();
    EXPECT_FALSE(image.initWithImageData(gif.data(), gif.size()));
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_TRUE(image.getData().empty());
}

}  // namespace
