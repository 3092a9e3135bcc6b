// Feeds arbitrary bytes to the layout document and reads every node and attribute the
// ways a scene reads them, checking properties that must hold for every input.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/toolkit/CCNodeBaseData.h"
#include "Classes/toolkit/FColorText.h"
#include "Classes/toolkit/FLayoutEnums.h"
#include "Classes/toolkit/FTinyXML.h"

namespace {

// A trap, unlike assert, still stops the run when NDEBUG is defined.
void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Compares depth first, with child order significant. The counts are compared before any child is
// indexed, so a[i] and b[i] are both in range.
bool sameTree(const FTinyXMLNode& a, const FTinyXMLNode& b) {
    if (a.isNull() != b.isNull() || a.getName() != b.getName() || a.getAttributes() != b.getAttributes() ||
        a.getChildCount() != b.getChildCount()) {
        return false;
    }
    for (int i = 0; i < a.getChildCount(); ++i) {
        if (!sameTree(a[i], b[i])) return false;
    }
    return true;
}

void readAttribute(const FTinyXMLNode& node, const std::string& name, const std::string& value) {
    check(node.hasProperty(name));
    check(node.getProperty(name, "absent") == value);
    (void)node.getPropertyInt(name, 0);
    float f = node.getPropertyFloat(name, 0.f);
    // Holds for any text, including values too large for a float.
    check(std::isfinite(f));
    bool b = node.getPropertyBool(name, false);
    // Only the exact words count: "true" matches neither, so it yields whichever default was
    // passed, false here and true on the next line.
    check(b == (value == "True"));
    check(node.getPropertyBool(name, true) == (value != "False"));

    stage::Color4B c4 = FColorText::TextToColor4(value);
    check(FColorText::TextToColor3(value) == c4.rgb());
    (void)FLayoutEnums::TableViewDirection(value);
    (void)FLayoutEnums::MultiColumnDirection(value);
    (void)FLayoutEnums::FillOrder(value);
    (void)FLayoutEnums::HorizontalAlignment(value);
    (void)FLayoutEnums::VerticalAlignment(value);
    (void)FLayoutEnums::InputMode(value);
    (void)FLayoutEnums::InputFlag(value);
    (void)FLayoutEnums::KeyboardReturnType(value);
}

// Visits the tree recursively from depth 0. A node 1000 levels below the root traps, so the parser
// has to keep nesting under that.
void walk(const FTinyXMLNode& node, int depth) {
    check(!node.isNull());
    check(depth < 1000);
    CCNodeBaseData data;
    data.Load(node);
    check(data.type == node.getProperty("Type", ""));
    // A missing attribute reads as visible; only the exact text "False" hides a node.
    check(data.visible == (node.getProperty("Visible", "") != "False"));

    for (const auto& attribute : node.getAttributes()) readAttribute(node, attribute.first, attribute.second);
    check(node.getProperty("", "absent") == (node.hasProperty("") ? node.getProperty("") : "absent"));

    const int count = node.getChildCount();
    // Addresses are compared, because an index out of range on either side must return the shared
    // null node itself.
    check(&node[count] == &FTinyXMLNode::m_null);
    check(&node[-1] == &FTinyXMLNode::m_null);
    for (int i = 0; i < count; ++i) {
        const FTinyXMLNode& child = node[i];
        // Lookup by name gives the first match: with children b, a, b, the last one's name leads
        // back to index 0. The address comparison below stands for child order and relies on the
        // children lying in one array.
        const FTinyXMLNode& first = node[child.getName()];
        check(first.getName() == child.getName());
        check(&first <= &child);
        walk(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FTinyXML xml;
    bool ok = xml.LoadFromBuffer(reinterpret_cast<const char*>(data), size);
    if (!ok) {
        check(xml.node.getName() == "root" && xml.node.getChildCount() == 0 && xml.node.getAttributes().empty());
    }
    if (!xml.node.isNull()) walk(xml.node, 0);
    // Each step of the chain must be usable even when the previous one found nothing. The end is
    // either the shared null node or a real node, never some other null.
    check(&xml.node["Option"]["DesignSize"]["x"][3] == &FTinyXMLNode::m_null ||
          !xml.node["Option"]["DesignSize"]["x"][3].isNull());

    // A copy holds the same tree and outlives the document it came from.
    FTinyXMLNode copy = xml.node;
    check(sameTree(copy, xml.node));
    xml.Clear("root");
    check(xml.node.getName() == "root" && xml.node.getChildCount() == 0);

    // Loading the same text again through the other entry point gives the same tree.
    FTinyXML again;
    check(again.LoadFromBuffer(std::string(reinterpret_cast<const char*>(data), size)) == ok);
    // The copy is compared after Clear, so it must own its nodes. After a failed load both sides
    // must still match.
    check(sameTree(copy, again.node));

    // Checked last, since the lookups above hand out this shared node and none may have changed
    // it.
    check(FTinyXMLNode::m_null.isNull() && FTinyXMLNode::m_null.getChildCount() == 0 &&
          FTinyXMLNode::m_null.getAttributes().empty());
    return 0;
}
