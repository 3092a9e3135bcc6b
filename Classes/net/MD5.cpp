/*
 * Computes an MD5 digest over a message that may arrive in pieces. update cuts the input into
 * 64-byte blocks, keeps the incomplete rest in m_buffer and passes full blocks to transform, which
 * mixes them into the four words of m_state. finalize sends the padding and the length through the
 * same update, then writes the state out as the digest. Only after that does hexdigest return
 * text. The free function md5 runs all these steps in one go.
 */
#include "Classes/net/MD5.h"

#include <cstring>

namespace qvcode {

namespace {

// Per-round additive constants: floor(|sin(i + 1)| * 2^32).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr unsigned kShift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// `n` must lie between 1 and 31, since a shift by 32 is undefined; the amounts in kShift run from
// 4 to 23.
inline std::uint32_t rotateLeft(std::uint32_t x, unsigned n) { return (x << n) | (x >> (32 - n)); }

// MD5 reads and writes words little-endian, whatever the machine's byte order.
inline std::uint32_t loadLE(const std::uint8_t* p) {
    // Each byte is widened before shifting, because a byte of 0x80 or more shifted by 24 would
    // overflow a signed int. The bytes 01 02 03 04 load as 0x04030201.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

inline void storeLE(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

}  // namespace

MD5::MD5() { init(); }

MD5::MD5(const std::string& text) {
    init();
    update(text.data(), text.size());
    finalize();
}

void MD5::init() {
    m_finalized = false;
    m_length = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void MD5::update(const char* input, std::size_t length) {
    update(reinterpret_cast<const unsigned char*>(input), length);
}

void MD5::update(const unsigned char* input, std::size_t length) {
    if (m_finalized || length == 0) return;
    // The fill level of m_buffer follows from the total length, so it must be taken before the new
    // bytes are counted.
    std::size_t used = std::size_t(m_length % 64);
    m_length += length;

    if (used > 0) {
        std::size_t take = 64 - used;
        if (length < take) {
            std::memcpy(m_buffer + used, input, length);
            return;
        }
        // Tops up the started block first: with 60 bytes waiting and 10 arriving, 4 complete the
        // block and 6 remain for the code below.
        std::memcpy(m_buffer + used, input, take);
        transform(m_buffer);
        input += take;
        length -= take;
    }
    for (; length >= 64; input += 64, length -= 64) transform(input);
    // No bytes are waiting any more at this point, so the rest goes to the start of m_buffer.
    if (length > 0) std::memcpy(m_buffer, input, length);
}

MD5& MD5::finalize() {
    if (m_finalized) return *this;

    std::uint8_t lengthBits[8];
    // Taken before padding, because the update calls below also increase m_length.
    std::uint64_t bits = m_length * 8;
    for (int i = 0; i < 8; ++i) lengthBits[i] = std::uint8_t(bits >> (8 * i));

    // A single 1 bit, zeros up to 56 mod 64, then the original length in bits.
    static const std::uint8_t padding[64] = {0x80};
    std::size_t used = std::size_t(m_length % 64);
    // Leaves 8 bytes free in the last block for the length. With 3 bytes used it adds 53; with 60
    // used there is no room, so 60 more reach position 56 of the next block. The largest result is
    // 64, the size of `padding`.
    std::size_t padLength = used < 56 ? 56 - used : 120 - used;
    update(padding, padLength);
    update(lengthBits, 8);

    for (int i = 0; i < 4; ++i) storeLE(m_digest + 4 * i, m_state[i]);
    std::memset(m_buffer, 0, sizeof m_buffer);
    // Set last, since update ignores input once this flag is true.
    m_finalized = true;
    return *this;
}

std::string MD5::hexdigest() const {
    if (!m_finalized) return "";
    static const char digits[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The high four bits come first: 0x5e becomes "5e".
        out[2 * i] = digits[m_digest[i] >> 4];
        out[2 * i + 1] = digits[m_digest[i] & 0x0f];
    }
    return out;
}

void MD5::transform(const std::uint8_t block[64]) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = loadLE(block + 4 * i);

    std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (unsigned i = 0; i < 64; ++i) {
        std::uint32_t f;
        unsigned g;
        switch (i / 16) {
            case 0: f = (b & c) | (~b & d); g = i; break;
            case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
            case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
            default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        // `f` mixes three of the words and `g` picks the message word. Step 17, for example, is in
        // the second round, uses x[6] and rotates by kShift[5], which is 9.
        std::uint32_t next = b + rotateLeft(a + f + kSine[i] + x[g], kShift[(i / 16) * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the earlier state, so the digest depends on all blocks and
    // their order.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::string md5(const std::string& text) { return MD5(text).hexdigest(); }

}  // namespace qvcode
