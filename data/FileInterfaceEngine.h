#pragma once
// The save-file store: each file is a 4-byte little-endian length N followed by
// the data zero-padded to a multiple of 8 and enciphered with Blowfish (ECB)
// under the build's save key. Reads go through the engine's file utilities.
//
//   Load(name, size)          decipher the file at full path name; new[] buffer owned by the caller, or null
//   Save(data, size, path)    encipher and replace the file at full path path, all or nothing
//   Move(from, to)            rename a file (replacing to), made durable; false when from cannot be moved
//   Key()                     the save key text (setting TREELINE_SAVE_KEY)
//
// Load returns the padded payload (its length rounded up to 8; the first `size`
// bytes are the data). A damaged file - shorter than the header, an enciphered
// part that is not whole blocks, or a stated length that is negative or larger
// than the enciphered part - is treated like a missing one.
//
// Save writes "<path>.tmp" in the same directory, flushes it to the disk and
// renames it over `path`, so an interrupted save leaves the earlier file as it
// was. It fails (and removes the temporary file) on any write error.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "FileInterface.h"

class FileInterfaceEngine : public FileInterface {
public:
    char* Load(const char* name, unsigned long& size) override;
    bool Save(const void* data, unsigned long size, const char* path) override;
    bool Move(const char* from, const char* to) override;

    static const char* Key();
    static constexpr uint64_t kMaxFileBytes = 1u << 20;  // save records are a few KiB at most

private:
    void report(const std::string& path, const char* step, int error);
    std::set<std::pair<std::string, int>> m_reported;
};
