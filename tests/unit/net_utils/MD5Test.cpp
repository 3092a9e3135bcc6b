/*
 * Checks MD5 results against known digests through three entries that must agree: the qvcode::MD5
 * class, the qvcode::md5 function and FUtils::Codec::md5. Used step by step, a digest takes input
 * through update, is closed by finalize and only then yields its text through hexdigest.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/net/FUtils.h"
#include "Classes/net/MD5.h"

namespace {

struct DigestCase {
    std::string input;
    const char* hex;
};

// RFC 1321's suite, then lengths around the 56- and 64-byte padding boundaries, binary
// bytes and UTF-8 text.
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
    {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
    {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
    {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
    {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    {std::string("\x00\xff\x80" "abc\x00", 7), "f3d2f8e551b63408cda9c34d5c4aa88e"},
    {"電影", "d1eaf460dbf46ccf289d2630fcd9ab0a"},
};

}  // namespace

TEST(MD5, KnownDigests) {
    for (const auto& c : kDigests) {
        // A failure is identified by the input's length, since the table holds binary bytes and a
        // text of a million characters.
        SCOPED_TRACE("length " + std::to_string(c.input.size()));
        EXPECT_EQ(qvcode::MD5(c.input).hexdigest(), c.hex);
        EXPECT_EQ(qvcode::md5(c.input), c.hex);
        EXPECT_EQ(FUtils::Codec::md5(c.input), c.hex);
    }
}

TEST(MD5, PiecewiseUpdatesMatchOneShot) {
    const std::string text = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    // The sizes make the 80-byte text meet the 64-byte block in different ways. Pieces of 63 leave
    // one byte missing, which the next piece of 17 supplies; 64 fills a block exactly; 65 runs one
    // byte into the next.
    for (std::size_t piece : {1u, 3u, 7u, 55u, 63u, 64u, 65u}) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        qvcode::MD5 digest;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            // The last piece is cut to what is left: with pieces of 7, eleven make 77 bytes and
            // the twelfth has 3.
            digest.update(text.data() + at, std::min(piece, text.size() - at));
        }
        EXPECT_EQ(digest.finalize().hexdigest(), "57edf4a22be3c955ac49da2e2107b67a");
    }
}

// Before finalize the text is empty rather than a digest of the input so far.
TEST(MD5, NotFinalisedIsEmptyAndFinaliseRunsOnce) {
    qvcode::MD5 digest;
    digest.update("abc", 3);
    EXPECT_EQ(digest.hexdigest(), "");

    digest.finalize();
    EXPECT_EQ(digest.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    // A closed digest takes no more input and a second finalize pads nothing more.
    digest.update("def", 3);
    // The digest must still be that of "abc", not of "abcdef" or of a state padded twice.
    digest.finalize();
    EXPECT_EQ(digest.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
}
