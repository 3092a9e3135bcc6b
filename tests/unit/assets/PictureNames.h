#pragma once
// Finds the picture files the system names, and reads PNG headers, for the resource checks.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace assettest {

// Every string literal of C++ source text, in order; comments are skipped and escapes
// are kept as written.
std::vector<std::string> stringLiterals(const std::string& source);

// Attribute values of an XML text that end in ".png".
std::vector<std::string> xmlPictureNames(const std::string& xml);

// The result of turning literals into picture file names.
struct NameScan {
    std::set<std::string> names;      // file names to find among the resources
    std::set<std::string> runtime;    // patterns filled with text at run time, not checked
    std::set<std::string> unknown;    // integer patterns without a known range
};

// Literals that end in ".png" become names; an extension alone (".png", ".9.png") is a
// suffix test, not a picture. Integer patterns ("icon_%d-off.png") are expanded over the
// range the system uses them with; a pattern with a text conversion names downloaded
// files and is only reported.
void addPictureNames(const std::vector<std::string>& literals, NameScan& scan);

// The expansion of one integer pattern over the given values, or empty when `pattern`
// holds anything but exactly one "%d", "%Nd" or "%0Nd".
std::vector<std::string> expandPattern(const std::string& pattern, const std::vector<int>& values);

struct PngInfo {
    bool valid = false;  // signature, header chunk and closing chunk all present
    uint32_t width = 0, height = 0;
};

PngInfo readPngInfo(const std::string& bytes);
std::string readFile(const std::filesystem::path& path);

}  // namespace assettest
