#pragma once
// Reads a record from one MessagePack array, field by field in file order, by
// the save files' rules:
//   - the top object must be an array, else nothing is read and the read fails;
//   - a shorter array fills only the leading fields and still succeeds; elements
//     beyond the record's fields are ignored;
//   - int32 fields take integers within 32 bits, int64 fields any negative integer
//     and positive ones up to 2^63 - 1, float fields only float32/float64 (never an
//     integer), string fields only raw/str bytes, list fields only arrays (resized
//     to the array's length, then filled element by element);
//   - the first element of the wrong type stops the read: the fields before it
//     keep their new values and the read fails.
//
//   Parse(data, size)     parse one object filling size bytes; false when not MessagePack, truncated
//                         or followed by further bytes
//   operator()(field)     convert the next element into field (no-op once stopped or past the end)
//   Succeeded()           true when parsed, an array, and no element was refused
//
// No exception leaves this class.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MessagepackReader {
public:
    MessagepackReader();
    ~MessagepackReader();
    MessagepackReader(const MessagepackReader&) = delete;
    MessagepackReader& operator=(const MessagepackReader&) = delete;

    bool Parse(const void* data, size_t size);

    void operator()(int32_t& field);
    void operator()(int64_t& field);
    void operator()(float& field);
    void operator()(std::string& field);
    void operator()(std::vector<int32_t>& list);
    void operator()(std::vector<std::string>& list);

    bool Succeeded() const { return m_parsed != nullptr && !m_failed; }

private:
    struct Parsed;
    // The next element, or null when the read has stopped or the array is used up.
    const void* Next();

    std::unique_ptr<Parsed> m_parsed;
    size_t m_index = 0;
    bool m_failed = false;
};
