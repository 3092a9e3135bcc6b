#include "Classes/toolkit/CCNodeBaseData.h"

#include "Classes/toolkit/FTinyXMLNode.h"

namespace {

// Truncates towards zero, clamped to the int range (the float is always finite here).
int truncateToInt(float value) {
    if (value >= 2147483648.f) return 2147483647;
    if (value <= -2147483648.f) return -2147483647 - 1;
    return static_cast<int>(value);
}

}  // namespace

void CCNodeBaseData::Load(const FTinyXMLNode& node) {
    type = node.getProperty("Type", "");
    x = node.getPropertyFloat("PosX", 0.f);
    y = node.getPropertyFloat("PosY", 0.f);
    width = node.getPropertyFloat("Width", 0.f);
    height = node.getPropertyFloat("Height", 0.f);
    zOrder = truncateToInt(node.getPropertyFloat("zOrder", 0.f));
    visible = node.getPropertyBool("Visible", true);
    tag = node.getPropertyInt("Tag", 0);
}
