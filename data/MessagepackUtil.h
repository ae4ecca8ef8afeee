#pragma once
// Packs a save record T as one MessagePack array and stores it through
// FileDispatcher (one instantiation per record class). T's fields and their file
// order are given by a free function VisitFields(T&, Visitor&) next to T.
//
//   Load(path, record)          read, decipher and unpack the file at full path; false when missing,
//                               unreadable or not unpackable
//   Save(record, path)          pack a copy of record and store it at full path; the store's result
//   Unpack(data, size, record)  convert size bytes of MessagePack into record by the reading rules
//
// On a failed read the fields converted before the failure keep their new
// values (see MessagepackReader). No exception leaves these operations.

#include <cstdint>
#include <memory>
#include <vector>

#include "FileDispatcher.h"
#include "MessagepackReader.h"
#include "MessagepackWriter.h"

template <class T>
class MessagepackUtil {
public:
    virtual ~MessagepackUtil() = default;

    bool Load(const char* path, T& record) {
        unsigned long size = 0;
        std::unique_ptr<char[]> data(FileDispatcher::getInstance()->Load(path, size));
        if (!data) return false;
        return Unpack(data.get(), size, record);
    }

    bool Save(T record, const char* path) {
        try {
            MessagepackWriter writer;
            FieldCounter counter;
            VisitFields(record, counter);
            writer.BeginArray(counter.count);
            VisitFields(record, writer);
            const std::vector<char>& bytes = writer.Bytes();
            return FileDispatcher::getInstance()->Save(bytes.data(), bytes.size(), path);
        } catch (...) {
            return false;
        }
    }

    bool Unpack(const void* data, unsigned long size, T& record) {
        try {
            MessagepackReader reader;
            if (!reader.Parse(data, size)) return false;
            VisitFields(record, reader);
            return reader.Succeeded();
        } catch (...) {
            return false;
        }
    }

private:
    struct FieldCounter {
        uint32_t count = 0;
        template <class F>
        void operator()(const F&) {
            ++count;
        }
    };
};
