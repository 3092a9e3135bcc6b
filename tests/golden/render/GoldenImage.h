#pragma once
// Compares a rendered canvas with a committed reference picture.
//
// References live in tests/golden/references/NAME.png. A pixel differs when any channel
// is more than kTolerance away; a few differing pixels are allowed, so that antialiasing
// noise of another library build does not fail the test. On failure the actual picture
// and a diff picture (differing pixels in red over a faded copy) are written into the
// build directory and named in the message. VEXO_UPDATE_GOLDEN=1 rewrites the references
// instead.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Canvas.h"

namespace rendertest {

class GoldenImage {
public:
    static constexpr int kTolerance = 12;

    // Passes when `canvas` matches the reference `name` (or the reference was rewritten).
    static testing::AssertionResult matches(const stage::Canvas& canvas, const std::string& name);

    static std::string referencePath(const std::string& name);
    static std::string outputDir();
};

}  // namespace rendertest
