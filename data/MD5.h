#pragma once
// MD5 message digest (RFC 1321).
//
//   MD5::md5(text, digest)    digest := the 32 lower-case hex characters of MD5(text)
//   MD5::digest(data, len)    the 16 raw digest bytes

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
public:
    static void md5(const std::string& text, std::string& digest);
    static std::array<uint8_t, 16> digest(const void* data, size_t length);
};
