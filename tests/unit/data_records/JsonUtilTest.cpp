/*
 * Checks strict reading of JSON values into plain C++ types, mostly by offering one value to
 * several readers and comparing what each makes of it. The rule throughout is that a value of the
 * wrong type, out of range or absent gives an empty result, not a conversion. Later tests build on
 * that: pointer accessors, lists of records, a single walk over many named members, and
 * preloading, which must leave its trees unchanged. The text, integer, float and flag readers are
 * run together through one shared helper.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Classes/data/JsonUtil.h"
#include "Classes/data/VideoCategory.h"
#include "RecordTestSupport.h"

using records_test::json;

namespace {

// The defaults are deliberately not empty values, so a reader that leaves its target untouched is
// caught: a missing or mistyped member has to overwrite them.
struct Typed {
    std::string text = "stale";
    int integer = 99;
    float real = 9.f;
    bool flag = true;
};

// Reads one key four times; the type of the target selects the overload.
Typed readAll(const Json::Value& object, const char* key = "k") {
    Typed t;
    JsonUtil::parse(t.text, key, object);
    JsonUtil::parse(t.integer, key, object);
    JsonUtil::parse(t.real, key, object);
    JsonUtil::parse(t.flag, key, object);
    return t;
}

}  // namespace

// Four readers see the same value, and at most the one matching its JSON type may return
// something. Adding a conversion to one reader would break the rows where its column is empty.
TEST(JsonUtil, EachTypeReadsOnlyItsOwnJsonType) {
    struct Case {
        const char* value;  // the member's JSON text
        const char* text;
        int integer;
        float real;
        bool flag;
    };
    // Numbers are split by how they are written: 4 is an integer, while 4.0 and 1e2 are floats.
    // Range counts as well: 2147483648 is one above the largest int and reads as 0, and 1e300 does
    // not fit a float. The smallest int is spelt -2147483647 - 1 because 2147483648 on its own is
    // no int literal.
    const Case cases[] = {
        {R"("abc")", "abc", 0, 0.f, false},
        {R"("12")", "12", 0, 0.f, false},          // a quoted number is text only
        {R"("4.5")", "4.5", 0, 0.f, false},
        {R"("true")", "true", 0, 0.f, false},      // a quoted boolean is text only
        {R"("")", "", 0, 0.f, false},
        {"12", "", 12, 0.f, false},                // a whole number is no float
        {"-7", "", -7, 0.f, false},
        {"0", "", 0, 0.f, false},
        {"4.0", "", 0, 4.f, false},                // written with a fraction: float only
        {"4.5", "", 0, 4.5f, false},
        {"-0.25", "", 0, -0.25f, false},
        {"1e2", "", 0, 100.f, false},              // an exponent makes a float
        {"2147483647", "", 2147483647, 0.f, false},
        {"-2147483648", "", -2147483647 - 1, 0.f, false},
        {"2147483648", "", 0, 0.f, false},         // beyond int
        {"5000000000", "", 0, 0.f, false},
        {"18446744073709551615", "", 0, 0.f, false},
        {"1e300", "", 0, 0.f, false},              // beyond float
        {"true", "", 0, 0.f, true},
        {"false", "", 0, 0.f, false},
        {"null", "", 0, 0.f, false},
        {"{}", "", 0, 0.f, false},
        {R"({"k":1})", "", 0, 0.f, false},
        {"[]", "", 0, 0.f, false},
        {R"(["abc"])", "", 0, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The value's text is placed into {"k":...} and parsed, so the types are those the JSON
        // parser assigns and not those of a C++ constructor.
        const Typed t = readAll(json(std::string(R"({"k":)") + c.value + "}"));
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.integer, c.integer);
        EXPECT_FLOAT_EQ(t.real, c.real);
        EXPECT_EQ(t.flag, c.flag);
    }
}

TEST(JsonUtil, MissingMembersAndNonObjectsGiveEmptyValues) {
    // Two holders contain the key's text without having such a member: an array with "k" as an
    // element and the bare string "k". JsonCpp does not permit lookup by name on arrays or
    // scalars, so the holder's type has to be checked first.
    const char* holders[] = {R"({"other":"x"})", "{}", "null", R"(["k"])", R"("k")", "7", "true"};
    for (const char* holder : holders) {
        SCOPED_TRACE(holder);
        const Typed t = readAll(json(holder));
        EXPECT_EQ(t.text, "");
        EXPECT_EQ(t.integer, 0);
        EXPECT_EQ(t.real, 0.f);
        EXPECT_FALSE(t.flag);
    }
}

// The parser stores small whole numbers as signed, so unsigned values are built by hand here. 42
// fits an int and is read; 2 to the power 40 does not and gives 0.
TEST(JsonUtil, UnsignedValuesBuiltInCodeReadAsIntegers) {
    Json::Value object(Json::objectValue);
    object["k"] = Json::Value(Json::UInt(42));
    EXPECT_EQ(readAll(object).integer, 42);
    object["k"] = Json::Value(Json::UInt64(1) << 40);
    EXPECT_EQ(readAll(object).integer, 0);
}

// Each accessor returns a pointer, null when the holder has the wrong type, the name is absent or
// the index is past the end. Callers must test it before dereferencing.
TEST(JsonUtil, AccessorsNeverReachIntoTheWrongType) {
    const Json::Value list = json(R"([{"a":1}, "x"])");
    const Json::Value object = json(R"({"list":[1,2], "map":{"a":1}})");
    EXPECT_EQ(JsonUtil::member(list, "a"), nullptr);
    EXPECT_EQ(JsonUtil::member(object, "none"), nullptr);
    ASSERT_NE(JsonUtil::member(object, "map"), nullptr);
    EXPECT_EQ(JsonUtil::element(object, 0), nullptr);
    EXPECT_EQ(JsonUtil::element(list, 2), nullptr);
    // ASSERT and not EXPECT, since the next line dereferences the same result.
    ASSERT_NE(JsonUtil::element(list, 1), nullptr);
    EXPECT_EQ(JsonUtil::text(*JsonUtil::element(list, 1)), "x");
    EXPECT_NE(JsonUtil::array(object, "list"), nullptr);
    EXPECT_EQ(JsonUtil::array(object, "map"), nullptr);
    EXPECT_EQ(JsonUtil::array(list, "list"), nullptr);
}

TEST(JsonUtil, ListsSkipOrKeepNonObjectElements) {
    const Json::Value owner = json(R"({"c":[{"categorycode":"a"}, 7, "x", null, {"categorycode":"b"}],
                                       "notList":{"categorycode":"z"}})");
    // By default elements that are not objects are skipped, so positions shift: "b" sits at 4 in
    // the JSON but at 1 here.
    const auto objects = JsonUtil::list<VideoCategory>(owner, "c");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].categorycode, "a");
    EXPECT_EQ(objects[1].categorycode, "b");

    // With Elements::All each element yields a record, and 7, "x" and null become empty ones. The
    // positions then match the JSON array, with "b" at 4.
    const auto all = JsonUtil::list<VideoCategory>(owner, "c", JsonUtil::Elements::All);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].categorycode, "a");
    EXPECT_EQ(all[1].categorycode, "");
    EXPECT_EQ(all[4].categorycode, "b");

    EXPECT_TRUE(JsonUtil::list<VideoCategory>(owner, "notList").empty());
    EXPECT_TRUE(JsonUtil::list<VideoCategory>(owner, "missing").empty());
}

TEST(JsonUtil, OneWalkFindsExactlyTheNamedMembers) {
    // Names that sort next to, inside or around the wanted ones must not be taken for them;
    // bytes above 0x7f sort after ASCII.
    static constexpr std::string_view kNames[] = {"B", "ab", "abd", "zz", "簡"};
    // The names must be in ascending byte order for the walk. Checking at compile time stops a
    // badly ordered table from silently missing members.
    static_assert(JsonUtil::ascending(kNames));
    const Json::Value object = json(
        R"({"": 0, "A": 1, "B": 2, "a": 3, "ab": 4, "abc": 5, "abd": 6, "abde": 7, "b": 8, "z": 9, "zzz": 10,)"
        R"( "~": 11, "簡": 12, "簡介": 13})");
    std::vector<std::pair<std::size_t, int>> seen;
    // The callback gets the position in kNames, not in the object. Index 3 is missing from the
    // expected pairs because the object goes from "z" to "zzz" and has no "zz"; "簡介" must likewise
    // not be taken for "簡".
    JsonUtil::members(object, kNames, [&](std::size_t i, const Json::Value& v) { seen.emplace_back(i, v.asInt()); });
    const std::vector<std::pair<std::size_t, int>> expected = {{0, 2}, {1, 4}, {2, 6}, {4, 12}};
    EXPECT_EQ(seen, expected);

    for (const char* notObject : {"[1, 2]", "\"B\"", "null", "{}"}) {
        bool called = false;
        JsonUtil::members(json(notObject), kNames, [&](std::size_t, const Json::Value&) { called = true; });
        EXPECT_FALSE(called) << notObject;
    }
    // Upper case sorts before lower case in byte order, so "ab" before "B" is descending.
    static constexpr std::string_view kUnsorted[] = {"ab", "B"};
    static_assert(!JsonUtil::ascending(kUnsorted));
}

// Reading an already found value must give exactly what parsing by key gives, so code can switch
// from single lookups to the walk without changing results. 4294967296 is included as a whole
// number too large for an int.
TEST(JsonUtil, ReadingAFoundValueMatchesReadingTheMember) {
    for (const char* value : {R"("abc")", R"("")", "7", "-7", "4.5", "4.0", "1e300", "true", "false", "null",
                              "[1]", R"({"k":1})", "4294967296", R"("7")"}) {
        const Json::Value object = json((std::string(R"({"k": )") + value + "}").c_str());
        const Typed byKey = readAll(object);
        // Starts from the stale defaults again, so read has to overwrite its target for mismatched
        // types too.
        Typed found;
        JsonUtil::read(found.text, object["k"]);
        JsonUtil::read(found.integer, object["k"]);
        JsonUtil::read(found.real, object["k"]);
        JsonUtil::read(found.flag, object["k"]);
        EXPECT_EQ(found.text, byKey.text) << value;
        EXPECT_EQ(found.integer, byKey.integer) << value;
        EXPECT_EQ(found.real, byKey.real) << value;
        EXPECT_EQ(found.flag, byKey.flag) << value;
    }
}

namespace {

// An array built by index: its size counts elements that are not there.
Json::Value holedArray() {
    // JsonCpp stores only the elements that were assigned. Here "holes" reports size 6 but holds
    // indexes 2 and 5, and "inner" reports 4 but holds index 3, so code that trusts the size meets
    // absent elements.
    Json::Value tree(Json::objectValue);
    tree["holes"][5] = "last";
    tree["holes"][2]["inner"][3] = 1;
    return tree;
}

}  // namespace

TEST(JsonUtil, PreloadingLeavesTreesOfAnyShapeAsTheyWere) {
    // Deeper than the preload goes, empty containers, scalars and a string holding a NUL.
    std::vector<Json::Value> trees = {
        json(R"({"a": {"b": [{"c": [[[["deep", {"e": [1, 2.5, true, null]}]]]]}]}, "s": "x"})"),
        json(R"({"empty": {}, "none": [], "": ""})"),
        json(R"([1, "two", [3], {"four": 4}])"),
        json(R"("just text")"),
        json("42"),
        json("null"),
        Json::Value(std::string("nul\0inside", 10)),
        holedArray(),
    };
    while (trees.size() < JsonUtil::kMaxPreloadTrees + 4) trees.push_back(trees[trees.size() % 3]);
    // Copied once the list has grown to at least four trees more than the preload limit, to have
    // something to compare with afterwards.
    const std::vector<Json::Value> before = trees;

    std::vector<const Json::Value*> pointers;
    // Addresses are taken after the last push_back; growing the vector later would leave them
    // dangling.
    for (const Json::Value& tree : trees) pointers.push_back(&tree);
    // A null among the pointers has to be tolerated, not just an empty list.
    pointers.insert(pointers.begin() + 2, nullptr);
    // Runs each prefix length, from no tree at all to beyond kMaxPreloadTrees, over the same
    // trees, so repeated preloading is covered as well.
    for (std::size_t n = 0; n <= pointers.size(); ++n) JsonUtil::preload(pointers.data(), n);

    EXPECT_EQ(trees, before);
}
