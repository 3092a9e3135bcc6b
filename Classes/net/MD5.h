#pragma once
// MD5 message digest (RFC 1321). Not for security: it names cache entries, downloaded
// files and the device's MAC address the way the service expects.

#include <cstddef>
#include <cstdint>
#include <string>

namespace qvcode {

class MD5 {
public:
    MD5();
    // Digest of all bytes of `text`, finalised at once.
    explicit MD5(const std::string& text);

    // Adds bytes to the message. Ignored once the digest has been finalised.
    void update(const unsigned char* input, std::size_t length);
    void update(const char* input, std::size_t length);

    // Pads and closes the message; later calls do nothing.
    MD5& finalize();

    // 32 lower-case hexadecimal digits, or "" while the digest is not finalised.
    std::string hexdigest() const;

private:
    void init();
    void transform(const std::uint8_t block[64]);

    bool m_finalized = false;
    std::uint8_t m_buffer[64] = {};  // bytes that do not yet fill a block
    std::uint64_t m_length = 0;      // message length in bytes
    std::uint32_t m_state[4] = {};
    std::uint8_t m_digest[16] = {};
};

// Lower-case hexadecimal MD5 of the bytes of `text`.
std::string md5(const std::string& text);

}  // namespace qvcode
