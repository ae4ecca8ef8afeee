/*
 * Appends each value to one byte buffer in call order. Except for floats, the encoding is done by
 * a short-lived msgpack packer that calls back into write, so no state but the buffer survives
 * between calls. An array header only states a count: the caller must follow it with exactly that
 * many values.
 */
#include "MessagepackWriter.h"

#include <cstring>
#include <msgpack.hpp>

MessagepackWriter::MessagepackWriter() {
    m_bytes.reserve(8192);
}

void MessagepackWriter::write(const char* bytes, size_t count) {
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

void MessagepackWriter::BeginArray(uint32_t count) {
    msgpack::packer<MessagepackWriter>(*this).pack_array(count);
}

void MessagepackWriter::operator()(const int32_t& value) {
    msgpack::packer<MessagepackWriter>(*this).pack_int32(value);
}

void MessagepackWriter::operator()(const int64_t& value) {
    msgpack::packer<MessagepackWriter>(*this).pack_int64(value);
}

// Written by hand: the library packs an integral float as an integer, which a
// float field must not accept on reading.
void MessagepackWriter::operator()(const float& value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Type byte 0xca, then the bits with the highest byte first, as MessagePack requires: 1.0 has
    // the bits 3f800000 and becomes ca 3f 80 00 00.
    const char bytes[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                           static_cast<char>(bits)};
    write(bytes, sizeof bytes);
}

void MessagepackWriter::operator()(const std::string& value) {
    uint32_t length = static_cast<uint32_t>(value.size());
    msgpack::packer<MessagepackWriter> packer(*this);
    // This older form skips str8: a 40-byte string gets the header da 00 28, where the newer form
    // would write d9 28.
    packer.pack_v4raw(length);
    packer.pack_v4raw_body(value.data(), length);
}

void MessagepackWriter::operator()(const std::vector<int32_t>& list) {
    BeginArray(static_cast<uint32_t>(list.size()));
    for (const int32_t& value : list) (*this)(value);
}

void MessagepackWriter::operator()(const std::vector<std::string>& list) {
    // The list counts as a single element of the enclosing array, and an empty one is still
    // written as a header, so later fields keep their positions.
    BeginArray(static_cast<uint32_t>(list.size()));
    for (const std::string& value : list) (*this)(value);
}
