// The resource folder against the code: every picture the system names is there, and
// every picture the generator draws is there, decodes and has the generator's size.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "integration/process/ChildProcess.h"
#include "unit/assets/PictureNames.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// The environment variable wins when it is set and not empty. Otherwise the current directory is
// taken as the source root, so a run started elsewhere has to set the variable.
fs::path sourceDir() {
    const char* dir = std::getenv("VEXO_SOURCE_DIR");
    return dir && *dir ? fs::path(dir) : fs::current_path();
}

fs::path resourceDir() { return sourceDir() / "Resources" / "Vexo640x1136"; }

// Walks Classes with its subfolders and feeds each source and header through the literal collector
// into one shared scan. The sets inside the scan merge a picture named in several files into one
// entry.
NameScan scanClasses() {
    NameScan scan;
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir() / "Classes")) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        addPictureNames(stringLiterals(readFile(entry.path())), scan);
    }
    return scan;
}

// Width and height in pixels as the generator prints them, compared later with the size stored in
// the PNG itself.
struct Listed {
    uint32_t width, height;
};

// The generator's own table, from `vexo-assets --list`.
std::map<std::string, Listed> generatorTable(std::string& error) {
    // A non-empty error tells the caller that the table can't be used. The table is a map, so a
    // name listed twice keeps its last size.
    std::map<std::string, Listed> table;
    const testproc::CommandResult run = testproc::runCommand({VEXO_ASSETS_GENERATOR, "--list"});
    // A message from the process helper is treated as a failed run, and its output is not parsed.
    if (!run.message.empty()) {
        error = run.message;
        return table;
    }
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        // A line holds a name, a width and a height separated by tabs. With "off.png", 64 and 32,
        // the first tab ends the name and the last one starts the height, leaving 64 between them.
        // Lines with no tab or a single one are skipped; a size that doesn't start with a number
        // makes stoul throw.
        size_t a = line.find('\t'), b = line.rfind('\t');
        if (a == std::string::npos || a == b) continue;
        table[line.substr(0, a)] = {static_cast<uint32_t>(std::stoul(line.substr(a + 1, b - a - 1))),
                                    static_cast<uint32_t>(std::stoul(line.substr(b + 1)))};
    }
    // Without this an empty listing would let the size test pass by looping over nothing.
    if (table.empty()) error = std::string("no pictures listed by ") + VEXO_ASSETS_GENERATOR + " --list";
    return table;
}

// Builds the smallest text readPngInfo accepts: 16 bytes up to the IHDR name, 8 of size, 5 of
// other header fields, 4 of CRC and the 12-byte closing chunk, 45 in all. There is no image data
// and the CRC is zero, which the reader doesn't check. The explicit lengths matter because the
// literals contain zero bytes that would otherwise cut them short.
std::string pngBytes(uint32_t w, uint32_t h) {
    std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores sizes with the high byte first, so 640 becomes 00 00 02 80.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xff);
    header += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour type, ..., CRC
    return header + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

}  // namespace

// -- The collectors ------------------------------------------------------------------

TEST(PictureNames, FindsLiteralsOutsideComments) {
    // The sample covers the places where a quote must not open a string: both comment styles, an
    // escaped quote, a quote character in single quotes, and a quote inside a raw literal that
    // uses its own delimiter.
    const std::string source = R"src(
        // "commented.png" is not a name
        /* nor "blocked.png" */
        auto* s = Sprite::create("Below Base.png");  // trailing "after.png"
        const char* q = "say \"hi\" quote.png";
        char c = '"'; const char* next = "next.png";
        auto raw = R"x(raw ")" inside.png)x";
    )src";
    // Backslashes stay in the result because escapes are not decoded, hence the doubled escaping
    // in the second expected entry.
    std::vector<std::string> expected{"Below Base.png", "say \\\"hi\\\" quote.png", "next.png",
                                      "raw \")\" inside.png"};
    EXPECT_EQ(stringLiterals(source), expected);
}

// One literal for each branch of the sorting. The two bare extensions and the .xml name must leave
// no trace in any set, while "box.9.png" is kept because it has a name before the extension.
TEST(PictureNames, SortsLiteralsIntoNamesPatternsAndSuffixes) {
    NameScan scan;
    addPictureNames({"off.png", ".png", ".9.png", "not-a-picture.xml", "icon_%d-on.png", "%s/%s.png",
                     "shot_%d.png", "box.9.png"},
                    scan);
    EXPECT_EQ(scan.names, (std::set<std::string>{"off.png", "box.9.png", "icon_1-on.png", "icon_2-on.png",
                                                 "icon_3-on.png", "icon_4-on.png", "icon_5-on.png"}));
    EXPECT_EQ(scan.runtime, std::set<std::string>{"%s/%s.png"});
    EXPECT_EQ(scan.unknown, std::set<std::string>{"shot_%d.png"});
}

TEST(PictureNames, ExpandsIntegerPatterns) {
    struct Case {
        std::string pattern;
        std::vector<int> values;
        std::vector<std::string> expected;
    };
    // The width is a minimum: 3 becomes "03" under %02d, but 100 keeps its three digits. Without
    // the zero flag the padding is spaces, so 7 under %3d gets two. Two conversions, a text
    // conversion or none at all give an empty list.
    const Case cases[] = {
        {"icon_%d-off.png", {1, 12}, {"icon_1-off.png", "icon_12-off.png"}},
        {"logo_%02d-off.png", {3, 15, 100}, {"logo_03-off.png", "logo_15-off.png", "logo_100-off.png"}},
        {"p%3d.png", {7}, {"p  7.png"}},
        {"%d-%d.png", {1}, {}},
        {"%s.png", {1}, {}},
        {"plain.png", {1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(expandPattern(c.pattern, c.values), c.expected) << c.pattern;
}

// Both quote styles count, and so do values with spaces. "a.png?" is left out because the
// extension must stand right before the closing quote.
TEST(PictureNames, ReadsLayoutAttributes) {
    std::string xml = R"(<Root><Layer><Bg Type="Sprite" Image="TV logo.png"/>
        <Ok Type='Button' NormalImage='button_off.9.png' HighlightedImage="button_on.9.png" Text="a.png?"/>
        </Layer></Root>)";
    EXPECT_EQ(xmlPictureNames(xml),
              (std::vector<std::string>{"TV logo.png", "button_off.9.png", "button_on.9.png"}));
}

TEST(PngHeader, ReadsSizeAndRejectsDamage) {
    PngInfo good = readPngInfo(pngBytes(640, 1136));
    EXPECT_TRUE(good.valid);
    EXPECT_EQ(good.width, 640u);
    EXPECT_EQ(good.height, 1136u);

    // Losing three bytes leaves 42, under the 45-byte minimum. The other inputs fail on the second
    // signature byte, on a zero width, and on being too short to hold a header.
    std::string truncated = pngBytes(4, 4);
    truncated.resize(truncated.size() - 3);
    std::string notPng = pngBytes(4, 4);
    notPng[1] = 'Q';
    for (const std::string& bad : {truncated, notPng, pngBytes(0, 5), std::string("<html>404</html>"), std::string()})
        EXPECT_FALSE(readPngInfo(bad).valid);
}

// -- The resource folder ---------------------------------------------------------------

TEST(Resources, HoldEveryPictureTheCodeNames) {
    // Names come from two sources, literals in the code and attributes in the layout files, and
    // both end up in the same set before the folder is checked.
    NameScan scan = scanClasses();
    for (const auto& entry : fs::directory_iterator(resourceDir())) {
        if (entry.path().extension() == ".xml") {
            for (const std::string& name : xmlPictureNames(readFile(entry.path()))) scan.names.insert(name);
        }
    }
    // Catches a scan that found nothing, which would otherwise pass without checking a file.
    EXPECT_FALSE(scan.names.empty());
    for (const std::string& name : scan.names)
        EXPECT_TRUE(fs::is_regular_file(resourceDir() / name)) << "missing picture: " << name;
    // An unlisted integer pattern can't be expanded, so it fails the test instead of being
    // skipped. Patterns in scan.runtime are not looked at here.
    for (const std::string& pattern : scan.unknown)
        ADD_FAILURE() << "picture pattern without a known range (add it to patternRanges): " << pattern;
}

TEST(Resources, HoldEveryGeneratedPictureDecodedAtItsSize) {
    std::string error;
    std::map<std::string, Listed> table = generatorTable(error);
    ASSERT_TRUE(error.empty()) << error;
    for (const auto& [name, size] : table) {
        PngInfo info = readPngInfo(readFile(resourceDir() / name));
        // A file that can't be opened reads as an empty string, so missing and damaged pictures
        // both arrive here as invalid. The loop goes on, and one run reports all of them.
        if (!info.valid) {
            ADD_FAILURE() << "missing or broken picture: " << name;
            continue;
        }
        EXPECT_EQ(info.width, size.width) << name << " is stale: run vexo-assets";
        EXPECT_EQ(info.height, size.height) << name << " is stale: run vexo-assets";
        if (name.find(".9.png") != std::string::npos) {
            EXPECT_GT(info.width, 4u) << name;  // the layout cut leaves something
            EXPECT_GT(info.height, 4u) << name;
        }
    }
    // Pictures are drawn, never dropped in by hand: nothing in the folder outside the table.
    for (const auto& entry : fs::directory_iterator(resourceDir())) {
        // The reverse direction: a .png in the folder must have an entry in the table. Other file
        // types, such as the layouts, are ignored.
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png") {
            EXPECT_TRUE(table.count(name)) << name << " is not drawn by the generator";
        }
    }
}
