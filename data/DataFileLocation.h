#pragma once
// Where the save files live, and loading and saving one record by file name.
//
//   Writable(name)             full path in the engine's writable directory, "" without file utilities
//   Legacy(name)               full path in the directory of earlier releases, "" when there is none
//   LoadRecord(name, record, isSound)   load from the writable directory, else from the legacy one; true if
//                              one loaded and keeps the record's rules
//   LoadSound(path, record, isSound)    load one file; record unchanged unless it loaded and is sound
//   SaveRecord(record, name)   store in the writable directory; the store's result
//   SetAside(path)             move an unreadable save file out of the way (kept as "<path>.bad-<time>",
//                              the newest kBadCopies of them), logged once
//
// Whatever is in the writable directory under a record's name and does not load
// (a damaged file, one whose fields break their rules, a link, a folder, a file
// above the store's size cap) is set aside
// before the record falls back, so that the next save cannot overwrite it.

#include <string>

#include "MessagepackUtil.h"

class DataFileLocation {
public:
    static std::string Writable(const std::string& name);
    static std::string Legacy(const std::string& name);
    static constexpr int kBadCopies = 3;
    static void SetAside(const std::string& path);

    // isSound(record) says whether a record that unpacked keeps the rules of its
    // fields (SaveRecordRules); one that breaks them counts as damaged. A record that
    // does not load is left as it was (a failed conversion changes nothing).
    template <class T, class Rule>
    static bool LoadRecord(const std::string& name, T& record, Rule isSound) {
        std::string path = Writable(name);
        if (!path.empty()) {
            if (LoadSound(path, record, isSound)) return true;
            SetAside(path);
        }
        std::string legacy = Legacy(name);
        return !legacy.empty() && LoadSound(legacy, record, isSound);
    }

    template <class T, class Rule>
    static bool LoadSound(const std::string& path, T& record, Rule isSound) {
        T read = record;
        if (!MessagepackUtil<T>().Load(path.c_str(), read) || !isSound(read)) return false;
        record = read;
        return true;
    }

    template <class T>
    static bool SaveRecord(const T& record, const std::string& name) {
        std::string path = Writable(name);
        if (path.empty()) return false;
        return MessagepackUtil<T>().Save(record, path.c_str());
    }
};
