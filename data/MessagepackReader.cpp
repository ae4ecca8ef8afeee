/*
 * Turns one MessagePack array into typed record fields. Parse must come first: it builds the
 * element tree and resets the position and failure flag that the field operators share. Each
 * operator draws an element through Next and converts it with a type-checking helper, so the order
 * of the calls decides which element lands in which field. A refused element sets m_failed, after
 * which Next yields nothing and later fields stay untouched.
 */
#include "MessagepackReader.h"

#include <limits>
#include <msgpack.hpp>

// The handle owns the memory of the element tree, so pointers from Next are valid only until
// m_parsed is reset.
struct MessagepackReader::Parsed {
    msgpack::object_handle handle;
};

namespace {

using Object = msgpack::object;

bool ToInt32(const Object& o, int32_t& out) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        // Compared while still unsigned: 2147483648 is refused here instead of wrapping to a
        // negative number.
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(o.via.u64);
        return true;
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        if (o.via.i64 < std::numeric_limits<int32_t>::min()) return false;
        out = static_cast<int32_t>(o.via.i64);
        return true;
    }
    return false;
}

bool ToInt64(const Object& o, int64_t& out) {
    if (o.type == msgpack::type::POSITIVE_INTEGER) {
        if (o.via.u64 > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(o.via.u64);
        return true;
    }
    if (o.type == msgpack::type::NEGATIVE_INTEGER) {
        out = o.via.i64;
        return true;
    }
    return false;
}

bool ToFloat(const Object& o, float& out) {
    if (o.type != msgpack::type::FLOAT32 && o.type != msgpack::type::FLOAT64) return false;
    // msgpack holds both float widths in the f64 member, so one read serves either type.
    out = static_cast<float>(o.via.f64);
    return true;
}

bool ToString(const Object& o, std::string& out) {
    if (o.type != msgpack::type::STR) return false;
    out.assign(o.via.str.ptr, o.via.str.size);
    return true;
}

template <class T, class Convert>
bool ToList(const Object& o, std::vector<T>& list, Convert convert) {
    if (o.type != msgpack::type::ARRAY) return false;
    // A refusal midway leaves the list at its new length: [1, "a", 3] read as integers gives three
    // entries, with only the first converted.
    list.resize(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
        if (!convert(o.via.array.ptr[i], list[i])) return false;
    }
    return true;
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete Parsed type.
MessagepackReader::MessagepackReader() = default;
MessagepackReader::~MessagepackReader() = default;

bool MessagepackReader::Parse(const void* data, size_t size) {
    // Dropping the old tree first means that each early return below leaves Next and Succeeded
    // reporting nothing read.
    m_parsed.reset();
    m_index = 0;
    m_failed = false;
    if (data == nullptr || size == 0) return false;
    try {
        // Every element takes at least one byte, so no count may exceed the input;
        // this keeps a damaged header from asking for a huge allocation.
        msgpack::unpack_limit limit(size, size, size, size, size, 32);
        std::size_t offset = 0;
        auto parsed = std::make_unique<Parsed>();
        parsed->handle =
            msgpack::unpack(static_cast<const char*>(data), size, offset, nullptr, nullptr, limit);
        // A record is one object that fills its bytes; anything after it is damage.
        if (offset != size) return false;
        m_parsed = std::move(parsed);
    } catch (...) {
        m_parsed.reset();
        return false;
    }
    // Parse still returns true for a non-array; the failure shows in Succeeded, and the flag keeps
    // Next from reading the array member of another type.
    if (m_parsed->handle.get().type != msgpack::type::ARRAY) m_failed = true;
    return true;
}

const void* MessagepackReader::Next() {
    if (m_parsed == nullptr || m_failed) return nullptr;
    const Object& top = m_parsed->handle.get();
    // Running out is not a failure: with three elements and five fields, the last two keep their
    // values and Succeeded stays true.
    if (m_index >= top.via.array.size) return nullptr;
    return &top.via.array.ptr[m_index++];
}

void MessagepackReader::operator()(int32_t& field) {
    // This assignment cannot clear an earlier failure, since Next returns null once m_failed is
    // set.
    if (const void* o = Next()) m_failed = !ToInt32(*static_cast<const Object*>(o), field);
}

void MessagepackReader::operator()(int64_t& field) {
    if (const void* o = Next()) m_failed = !ToInt64(*static_cast<const Object*>(o), field);
}

void MessagepackReader::operator()(float& field) {
    if (const void* o = Next()) m_failed = !ToFloat(*static_cast<const Object*>(o), field);
}

void MessagepackReader::operator()(std::string& field) {
    if (const void* o = Next()) m_failed = !ToString(*static_cast<const Object*>(o), field);
}

void MessagepackReader::operator()(std::vector<int32_t>& list) {
    const void* o = Next();
    if (o == nullptr) return;
    // Growing the list can throw when memory runs out; that counts as a refused element.
    try {
        m_failed = !ToList(*static_cast<const Object*>(o), list, ToInt32);
    } catch (...) {
        m_failed = true;
    }
}

void MessagepackReader::operator()(std::vector<std::string>& list) {
    const void* o = Next();
    if (o == nullptr) return;
    try {
        m_failed = !ToList(*static_cast<const Object*>(o), list, ToString);
    } catch (...) {
        m_failed = true;
    }
}
