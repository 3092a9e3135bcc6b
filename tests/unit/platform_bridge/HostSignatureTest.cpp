/*
 * Pins down how JNI method descriptors are parsed into argument and result kinds, and how a parsed
 * signature judges an argument list. A descriptor that cannot be parsed yields an empty result, so
 * callers have to test it before use. The last test covers HostValue, the tagged value whose kinds
 * the signatures are matched against.
 */
#include <gtest/gtest.h>

#include "Classes/platform/HostSignature.h"

namespace {

using Kind = HostValue::Kind;

// A descriptor with the kinds that parsing it must give, the arguments in order of appearance.
struct Good {
    const char* descriptor;
    std::vector<Kind> arguments;
    Kind result;
};

TEST(HostSignature, ReadsTheKindsTheBridgeCarries) {
    const Good cases[] = {
        {"()V", {}, Kind::Void},
        {"()Z", {}, Kind::Boolean},
        {"(Z)Ljava/lang/String;", {Kind::Boolean}, Kind::String},
        {"(IIII)V", {Kind::Int, Kind::Int, Kind::Int, Kind::Int}, Kind::Void},
        {"(Ljava/lang/String;Ljava/lang/String;Z)V", {Kind::String, Kind::String, Kind::Boolean}, Kind::Void},
        {"(IFF)V", {Kind::Int, Kind::Float, Kind::Float}, Kind::Void},
        {"([I[F)[I", {Kind::IntArray, Kind::FloatArray}, Kind::IntArray},
        {"()[F", {}, Kind::FloatArray},
        {"()F", {}, Kind::Float},
    };
    for (const Good& c : cases) {
        auto signature = HostSignature::parse(c.descriptor);
        ASSERT_TRUE(signature) << c.descriptor;
        EXPECT_EQ(signature->arguments(), c.arguments) << c.descriptor;
        EXPECT_EQ(signature->result(), c.result) << c.descriptor;
    }
}

// Two sorts of input are refused alike. Some are malformed, such as a missing parenthesis, a class
// name without its semicolon, void as an argument or text after the result. Others are valid JNI
// but not carried, such as long (J), double (D), other object classes and arrays of strings.
TEST(HostSignature, RefusesMalformedOrUncarriedDescriptors) {
    const char* cases[] = {
        "",      "V",        "()",          "(V)V",      "(I",     "I)V",  "()VV", "(J)V",   "()D",
        "(Ljava/lang/Object;)V", "(Ljava/lang/String)V", "(Ljava/lang/Strin;)V", "([Ljava/lang/String;)V",
        "([)V",  "(I)[V",    "(I) V",
    };
    for (const char* c : cases) EXPECT_FALSE(HostSignature::parse(c)) << '"' << c << '"';
}

// Count and kinds must both match, and nothing is converted: neither true nor 1.0f passes for the
// int 1, and the int 2 does not pass for a string.
TEST(HostSignature, AcceptsOnlyArgumentsOfTheExactKinds) {
    auto signature = HostSignature::parse("(ILjava/lang/String;Z)V");
    ASSERT_TRUE(signature);
    EXPECT_TRUE(signature->accepts({1, "a", true}));
    EXPECT_FALSE(signature->accepts({1, "a"}));
    EXPECT_FALSE(signature->accepts({1, "a", true, 2}));
    EXPECT_FALSE(signature->accepts({true, "a", true}));
    EXPECT_FALSE(signature->accepts({1.0f, "a", true}));
    EXPECT_FALSE(signature->accepts({1, 2, true}));
}

TEST(HostValue, KindsAndJsonForms) {
    EXPECT_EQ(HostValue().kind(), Kind::Void);
    EXPECT_EQ(HostValue(true).kind(), Kind::Boolean);
    EXPECT_EQ(HostValue(7).kind(), Kind::Int);
    EXPECT_EQ(HostValue("text").kind(), Kind::String);
    // A null C string becomes an empty string value instead of being read.
    EXPECT_EQ(HostValue(static_cast<const char*>(nullptr)).asString(), "");
    // A value read as another kind gives the fallback.
    EXPECT_EQ(HostValue("7").asInt(-1), -1);
    EXPECT_TRUE(HostValue(7).asBool(true));
    EXPECT_EQ(HostValue(true).asString(), "");

    EXPECT_TRUE(HostValue().toJson().isNull());
    EXPECT_EQ(HostValue(false).toJson(), Json::Value(false));
    EXPECT_EQ(HostValue(-3).toJson(), Json::Value(-3));
    // 0.5 is exact in both float and double, so the widened value compares equal; a number like
    // 0.1f would not equal the double 0.1.
    EXPECT_EQ(HostValue(0.5f).toJson(), Json::Value(0.5));
    EXPECT_EQ(HostValue("電視").toJson(), Json::Value("電視"));
    Json::Value ints(Json::arrayValue);
    ints.append(1);
    ints.append(2);
    EXPECT_EQ(HostValue(std::vector<int>{1, 2}).toJson(), ints);
}

}  // namespace
