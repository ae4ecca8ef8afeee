#pragma once
// Packs record fields in the MessagePack forms save files have always used:
// shortest integer forms, float32 for floats, strings as raw bytes (fixraw,
// raw16 0xda, raw32 0xdb; never str8), arrays as fixarray/array16/array32.
//
//   BeginArray(count)     array header for count elements
//   operator()(field)     one field: int32, int64, float, string, list of int32, list of string
//   Bytes()               the packed bytes so far (owned by the writer)
//
// The buffer starts with a capacity of 8192 bytes and grows as needed.

#include <cstdint>
#include <string>
#include <vector>

class MessagepackWriter {
public:
    MessagepackWriter();

    void BeginArray(uint32_t count);
    void operator()(const int32_t& value);
    void operator()(const int64_t& value);
    void operator()(const float& value);
    void operator()(const std::string& value);
    void operator()(const std::vector<int32_t>& list);
    void operator()(const std::vector<std::string>& list);

    const std::vector<char>& Bytes() const { return m_bytes; }

    // Used by the packer: appends raw bytes.
    void write(const char* bytes, size_t count);

private:
    std::vector<char> m_bytes;
};
