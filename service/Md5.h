#pragma once

#include <string>

// MD5 in lower-case hexadecimal, as the push server's signatures are written.
class Md5 {
public:
    static std::string hex(const std::string& text);
};
