// Any value a call adds reaches the demo service's decoder byte for byte, and the
// service's strict decoding reads "+" as a plus.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Classes/net/ZADUDAVCall.h"
#include "service/QueryText.h"

namespace {

// The service's view of a URL the client built.
std::multimap<std::string, std::string> received(const ZADUDAV::Call& call) {
    // Plus::Plus leaves a "+" in the query as it is. Under the form rule a value sent as "a+b"
    // would come back as "a b".
    return QueryText::pairs(QueryText::queryOf(call.url()), QueryText::Plus::Plus);
}

TEST(QueryRoundTrip, RandomValuesArriveAsTheyWereAdded) {
    // The seed is fixed, so a failing round comes back on the next run with the same standard
    // library.
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 24), kind(0, 3);
    const std::string reserved = "+&=%#?/ ;:@,$!*'()[]";
    for (int round = 0; round < 2000; ++round) {
        std::string account, password;
        for (std::string* value : {&account, &password}) {
            // The length is drawn once, in the loop's start. A draw of 0 leaves the value empty,
            // so empty pairs are covered too.
            for (int n = length(random); n > 0; --n) {
                // Reserved bytes more often than chance would bring them.
                const int k = kind(random);
                *value += k == 0 ? reserved[static_cast<std::size_t>(byte(random)) % reserved.size()]
                                 : static_cast<char>(byte(random));
            }
        }
        const ZADUDAV::Call call = ZADUDAV::Call("http://127.0.0.1/account/", "v1/login/?")
                                       .add("servicecode", "vexo")
                                       .add("account", account)
                                       .add("password", password);
        // Three pairs must come out. An "&" left raw in a value would split it and make a fourth.
        const auto pairs = received(call);
        ASSERT_EQ(pairs.size(), 3u) << call.url();
        EXPECT_EQ(pairs.find("servicecode")->second, "vexo");
        ASSERT_EQ(pairs.find("account")->second, account) << call.url();
        ASSERT_EQ(pairs.find("password")->second, password) << call.url();
    }
}

TEST(QueryRoundTrip, TheServiceDecodesStrictly) {
    struct Case {
        const char* query;
        const char* value;
    };
    // A value is decoded once ("%2526" gives "%26", not "&"), split at its first "=" ("a=b" stays
    // whole), and a broken escape such as "%zz" stays as text.
    const Case cases[] = {
        {"v=a+b", "a+b"},        {"v=a%2Bb", "a+b"},    {"v=a%20b", "a b"},   {"v=%E5%AF%86", "密"},
        {"v=%zz%4", "%zz%4"},    {"v=", ""},            {"v", ""},            {"v=a=b", "a=b"},
        {"v=%F0%9F%98%80", "😀"}, {"v=100%25", "100%"}, {"v=%2526", "%26"},
    };
    for (const Case& c : cases) {
        const auto pairs = QueryText::pairs(c.query, QueryText::Plus::Plus);
        ASSERT_EQ(pairs.count("v"), 1u) << c.query;
        EXPECT_EQ(pairs.find("v")->second, c.value) << c.query;
    }
    // Form bodies keep their own rule.
    EXPECT_EQ(QueryText::decode("a+b", QueryText::Plus::Space), "a b");
    // The "&" right after "?" belongs to the query, and a target without "?" has an empty one.
    EXPECT_EQ(QueryText::queryOf("/p?&a=1&b=2"), "&a=1&b=2");
    EXPECT_EQ(QueryText::queryOf("/p"), "");
}

}  // namespace
