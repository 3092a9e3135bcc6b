#pragma once
// Colours written in layout files: one hexadecimal number, "0x" optional, with red in
// bits 0-7, green in 8-15, blue in 16-23 and, for four components, alpha in 24-31.
// Text that is empty or does not begin with a hexadecimal digit reads as 0: black, or
// transparent black with four components. Digits beyond 32 bits are dropped from the top.

#include <string>

#include "engine/base/Color.h"

namespace FColorText {

stage::Color3B TextToColor3(const std::string& text);
stage::Color4B TextToColor4(const std::string& text);

}  // namespace FColorText
