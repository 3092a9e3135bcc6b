/*
 * Checks the XML document wrapper and its nodes: parsing, lookup of children by name or index,
 * typed attribute reads and the null node that ends a failed lookup. A document is loaded from a
 * buffer and read through its root, node. A failed load leaves a fresh empty root, while a failed
 * lookup gives the one shared m_null, so lookups can be chained without checks in between.
 * Attribute readers take the default to return when the text is absent or unusable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Classes/toolkit/FTinyXML.h"

namespace {

// Flattens the children to their names, so order and count can be checked in one comparison.
std::vector<std::string> childNames(const FTinyXMLNode& node) {
    std::vector<std::string> names;
    for (const FTinyXMLNode& child : node.getChildren()) names.push_back(child.getName());
    return names;
}

// An empty root is a real node with a name but no content, which sets it apart from the null node.
void expectEmptyRoot(const FTinyXML& xml, const std::string& name) {
    EXPECT_FALSE(xml.node.isNull());
    EXPECT_EQ(xml.node.getName(), name);
    EXPECT_EQ(xml.node.getChildCount(), 0);
    EXPECT_TRUE(xml.node.getAttributes().empty());
}

}  // namespace

TEST(FTinyXML, NewDocumentHoldsAnEmptyRoot) {
    FTinyXML xml;
    expectEmptyRoot(xml, "root");
    // Compares addresses: getRoot must hand out the member itself, not a copy.
    EXPECT_EQ(&xml.getRoot(), &xml.node);
}

TEST(FTinyXML, ClearDropsContentAndNamesTheNewRoot) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer("<Scene a='1'><Layer/></Scene>"));
    xml.Clear("Layout");
    expectEmptyRoot(xml, "Layout");
}

// The declaration and the comment before the first element are passed over, and the root may have
// any name.
TEST(FTinyXML, RootIsTheFirstElementWhateverItsName) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer("<?xml version=\"1.0\"?>\n<!-- project -->\n<Proj v='2'><Option/></Proj>"));
    EXPECT_EQ(xml.node.getName(), "Proj");
    EXPECT_EQ(xml.node.getPropertyInt("v", 0), 2);
    EXPECT_EQ(childNames(xml.node), std::vector<std::string>{"Option"});
}

// Covers empty text, plain text, unclosed and crossed tags, a repeated attribute and an unquoted
// value, followed by two inputs of extreme shape.
TEST(FTinyXML, MalformedDocumentLeavesTheEmptyRoot) {
    const std::string cases[] = {
        "",
        "not xml at all",
        "<a>",
        "<a></b>",
        "<a x='1' x='2'/>",
        "<a x=1/>",
        "<a><b></a>",
        "<a b='x'",
        std::string(101, '<'),
        [] {
            // These 200 nested elements are properly closed, so nesting depth is the only ground
            // for refusing them.
            std::string deep;
            for (int i = 0; i < 200; ++i) deep += "<d>";
            for (int i = 0; i < 200; ++i) deep += "</d>";
            return deep;
        }(),
    };
    for (const std::string& text : cases) {
        FTinyXML xml;
        // Loads something valid first, so the checks below prove that a failed load also discards
        // the earlier content.
        ASSERT_TRUE(xml.LoadFromBuffer("<Good x='1'><Option/></Good>"));
        EXPECT_FALSE(xml.LoadFromBuffer(text)) << text;
        expectEmptyRoot(xml, "root");
        EXPECT_TRUE(xml.node["Option"].isNull()) << text;
    }
}

TEST(FTinyXML, ReadsOnlyTheGivenLength) {
    FTinyXML xml;
    const char text[] = "<a/>this is not xml";
    // Four characters cover exactly the <a/> part; reading further would run into the text after
    // it and fail.
    EXPECT_TRUE(xml.LoadFromBuffer(text, 4));
    EXPECT_EQ(xml.node.getName(), "a");
    // A null buffer is refused whatever length comes with it, and the document is reset as for any
    // failed load.
    EXPECT_FALSE(xml.LoadFromBuffer(nullptr, 10));
    expectEmptyRoot(xml, "root");
}

// A comment on its own is not an error: the load succeeds, yet there is no element to be the root.
// The root is then null, unlike the empty one left by a failure, and lookups through it still give
// defaults.
TEST(FTinyXML, TextWithoutElementsGivesTheNullRoot) {
    FTinyXML xml;
    EXPECT_TRUE(xml.LoadFromBuffer("<!-- nothing but a comment -->"));
    EXPECT_TRUE(xml.node.isNull());
    EXPECT_EQ(xml.node["Option"].getPropertyInt("Width", 5), 5);
}

// Text, comments and CDATA sections do not count as children and take up no index, so b is 0
// although text comes before it. The <x/> inside the CDATA section is plain text.
TEST(FTinyXMLNode, ChildrenAreElementsOnlyInDocumentOrder) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer(
        "<r>text<!-- comment --><b/>more text<![CDATA[<x/>]]><a><inner/></a>\n  <c/>\n</r>"));
    EXPECT_EQ(childNames(xml.node), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(xml.node[0].getName(), "b");
    EXPECT_EQ(xml.node[1].getName(), "a");
    EXPECT_EQ(xml.node[2].getName(), "c");
    EXPECT_EQ(childNames(xml.node["a"]), std::vector<std::string>{"inner"});
    // Compares addresses, since a miss must return the shared null node itself and not some other
    // empty node.
    EXPECT_EQ(&xml.node[3], &FTinyXMLNode::m_null);
    EXPECT_EQ(&xml.node[-1], &FTinyXMLNode::m_null);
    EXPECT_EQ(&xml.node["inner"], &FTinyXMLNode::m_null);  // grandchildren are not children
}

// A name reaches only the first Item; the second can be reached by its index, 2, because Other
// takes index 1.
TEST(FTinyXMLNode, NameLookupGivesTheFirstOfDuplicates) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer("<r><Item n='1'/><Other/><Item n='2'/></r>"));
    EXPECT_EQ(xml.node["Item"].getPropertyInt("n", 0), 1);
    EXPECT_EQ(xml.node[2].getPropertyInt("n", 0), 2);
    EXPECT_EQ(xml.node.getChildCount(), 3);
}

TEST(FTinyXMLNode, ChainedLookupsEndAtTheNullNode) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer("<Proj><Option AnimationInterval='30'/></Proj>"));
    FTinyXMLNode& missing = xml.node["Option"]["DesignSize"];
    EXPECT_EQ(&missing, &FTinyXMLNode::m_null);
    // Looking up a name or an index on the null node gives the null node again, so a chain of any
    // length is harmless.
    EXPECT_EQ(&missing["Deeper"][0][7], &FTinyXMLNode::m_null);
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.getName(), "");
    EXPECT_EQ(missing.getChildCount(), 0);
    EXPECT_EQ(missing.getProperty("Width", "dflt"), "dflt");
    EXPECT_EQ(missing.getPropertyInt("Width", 640), 640);
    EXPECT_FLOAT_EQ(missing.getPropertyFloat("Width", 1.5f), 1.5f);
    EXPECT_TRUE(missing.getPropertyBool("Visible", true));
    // Reads a real attribute on the same path, to show that the defaults above come from the
    // missing child and not from a document that failed to load.
    EXPECT_FLOAT_EQ(xml.node["Option"].getPropertyFloat("AnimationInterval", 0.f), 30.f);
}

// Lookups return references that can be assigned to, so writing to a missing child would otherwise
// fill the null node that all documents share.
TEST(FTinyXMLNode, TheNullNodeCannotBeOverwritten) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer("<r a='1'><c/></r>"));
    xml.node["missing"] = xml.node;
    // Assigns from a temporary, so that moving into the null node is covered as well as copying.
    xml.node[9] = FTinyXMLNode(xml.node);
    EXPECT_TRUE(FTinyXMLNode::m_null.isNull());
    EXPECT_EQ(FTinyXMLNode::m_null.getChildCount(), 0);
    EXPECT_TRUE(FTinyXMLNode::m_null.getAttributes().empty());
}

// A copied node takes its children and attributes with it. The source is first cleared and then
// destroyed, so a copy that still pointed into the document would fail the checks below.
TEST(FTinyXMLNode, CopiesOutliveTheirDocument) {
    FTinyXMLNode copy;
    {
        auto xml = std::make_unique<FTinyXML>();
        ASSERT_TRUE(xml->LoadFromBuffer("<r><Layer><Logo Type='Sprite' Image='logo.png'/></Layer></r>"));
        copy = xml->node["Layer"];
        xml->Clear("root");
    }
    EXPECT_EQ(copy.getName(), "Layer");
    EXPECT_EQ(copy["Logo"].getProperty("Image", ""), "logo.png");
}

// Named, hexadecimal and decimal entities are all decoded: &#x4E2D; gives 中 and &#25991; gives 文.
// Runs of spaces are kept as written. An attribute that is present but empty returns its empty
// text, not the default.
TEST(FTinyXMLNode, EntitiesAreReplacedAndSpacesKept) {
    FTinyXML xml;
    ASSERT_TRUE(xml.LoadFromBuffer(
        "<r><標題 Text='a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; &#x4E2D;&#25991;' "
        "Pad='  two  spaces  ' Empty=''/></r>"));
    const FTinyXMLNode& title = xml.node["標題"];
    EXPECT_EQ(title.getName(), "標題");
    EXPECT_EQ(title.getProperty("Text", ""), "a & b <c> \"d\" 'e' 中文");
    EXPECT_EQ(title.getProperty("Pad", ""), "  two  spaces  ");
    EXPECT_EQ(title.getProperty("Empty", "dflt"), "");
    EXPECT_TRUE(title.hasProperty("Empty"));
    EXPECT_EQ(title.getProperty("Absent", "dflt"), "dflt");
    EXPECT_FALSE(title.hasProperty("Absent"));
    EXPECT_EQ(title.getAttributes().size(), 3u);
}

namespace {

// One element carrying every case as an attribute v0, v1, ...
template <class Case>
std::unique_ptr<FTinyXML> documentOf(const std::vector<Case>& cases) {
    std::string text = "<r";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A null text writes no attribute but still uses up its number, so key(i) always matches
        // case i. The text goes in unescaped, so it must not contain a double quote, an ampersand
        // or a less-than sign.
        if (cases[i].text) text += " v" + std::to_string(i) + "=\"" + cases[i].text + "\"";
    }
    text += "/>";
    auto xml = std::make_unique<FTinyXML>();
    EXPECT_TRUE(xml->LoadFromBuffer(text)) << text;
    return xml;
}

// Must build the same names as documentOf, or each lookup would quietly return the default.
std::string key(std::size_t i) { return "v" + std::to_string(i); }

struct IntCase {
    const char* text;  // null: attribute absent
    int expected;
};

struct FloatCase {
    const char* text;
    float expected;
};

// Holds one result for each default, because a single default could not tell a value that was read
// from one that fell back.
struct BoolCase {
    const char* text;
    bool whenDefaultFalse;
    bool whenDefaultTrue;
};

}  // namespace

// Reading takes leading blanks, a sign and digits, then stops: 2.9 gives 2 and 0x10 gives 0, as it
// ends at the x. Without a digit the default is returned, and numbers that are too large stop at
// the int limits. The default -77 is not the parsed result of any case, so a fallback is easy to
// recognise.
TEST(FTinyXMLNode, IntegersReadLikePercentD) {
    const int d = -77;
    const std::vector<IntCase> cases = {
        {"7", 7},   {"-3", -3}, {"+4", 4},   {" 12", 12},  {"2.9", 2},    {"12abc", 12},         {"0x10", 0},
        {"", d},    {"abc", d}, {"-", d},    {" ", d},     {".5", d},     {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {nullptr, d},
    };
    auto xml = documentOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(xml->node.getPropertyInt(key(i), d), cases[i].expected) << (cases[i].text ? cases[i].text : "absent");
    }
}

// Trailing text is ignored, so 1.5px gives 1.5. Results that are not finite give the default: nan,
// inf and also 1e99, which is beyond the range of a float.
TEST(FTinyXMLNode, FloatsReadLikePercentF) {
    const float d = -7.5f;
    const std::vector<FloatCase> cases = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3", 3.f}, {"2.9e1", 29.f}, {"1.5px", 1.5f}, {".5", .5f}, {" 8", 8.f},
        {"", d},       {"abc", d},        {"-", d},   {"nan", d},      {"inf", d},      {"1e99", d}, {nullptr, d},
    };
    auto xml = documentOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FLOAT_EQ(xml->node.getPropertyFloat(key(i), d), cases[i].expected)
            << (cases[i].text ? cases[i].text : "absent");
    }
}

TEST(FTinyXMLNode, BooleansAreExactlyTrueOrFalse) {
    const std::vector<BoolCase> cases = {
        {"True", true, true},    {"False", false, false}, {"true", false, true}, {"false", false, true},
        {"TRUE", false, true},   {" True", false, true},  {"True ", false, true}, {"1", false, true},
        {"0", false, true},      {"", false, true},       {nullptr, false, true},
    };
    auto xml = documentOf(cases);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const char* shown = cases[i].text ? cases[i].text : "absent";
        // For a text such as 1 the two calls give false and then true, each returning its own
        // default; only True and False give the same answer twice.
        EXPECT_EQ(xml->node.getPropertyBool(key(i), false), cases[i].whenDefaultFalse) << shown;
        EXPECT_EQ(xml->node.getPropertyBool(key(i), true), cases[i].whenDefaultTrue) << shown;
    }
}
