#pragma once
// Where the save files live, and loading and saving one record by file name.
//
//   Writable(name)             full path in the engine's writable directory, "" without file utilities
//   Legacy(name)               full path in the directory of earlier releases, "" when there is none
//   LoadRecord(name, record)   load from the writable directory, else from the legacy one; true if one loaded
//   SaveRecord(record, name)   store in the writable directory; the store's result
//   SetAside(path)             move an unreadable save file out of the way (kept as "<path>.bad-<time>",
//                              the newest kBadCopies of them), logged once
//
// Whatever is in the writable directory under a record's name and does not load
// (a damaged file, a folder, a file above the store's size cap) is set aside
// before the record falls back, so that the next save cannot overwrite it.

#include <string>

#include "MessagepackUtil.h"

class DataFileLocation {
public:
    static std::string Writable(const std::string& name);
    static std::string Legacy(const std::string& name);
    static constexpr int kBadCopies = 3;
    static void SetAside(const std::string& path);

    // A failed first attempt may have converted some fields already (they are kept);
    // the second attempt reads over them.
    template <class T>
    static bool LoadRecord(const std::string& name, T& record) {
        MessagepackUtil<T> util;
        std::string path = Writable(name);
        if (!path.empty()) {
            if (util.Load(path.c_str(), record)) return true;
            SetAside(path);
        }
        std::string legacy = Legacy(name);
        return !legacy.empty() && util.Load(legacy.c_str(), record);
    }

    template <class T>
    static bool SaveRecord(const T& record, const std::string& name) {
        std::string path = Writable(name);
        if (path.empty()) return false;
        return MessagepackUtil<T>().Save(record, path.c_str());
    }
};
