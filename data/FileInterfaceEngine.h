#pragma once
// The save-file store: each file is a 4-byte little-endian length N followed by
// the data zero-padded to a multiple of 8 and enciphered with Blowfish (ECB)
// under the build's save key. Reads go through the engine's file utilities.
//
//   Load(name, size)          decipher the file at full path name; new[] buffer owned by the caller, or null
//   Save(data, size, path)    encipher and replace the file at full path path, all or nothing
//   Key()                     the save key text (setting TREELINE_SAVE_KEY)
//
// Load returns the padded payload (its length rounded up to 8; the first `size`
// bytes are the data). A damaged file - shorter than the header, an enciphered
// part that is not whole blocks, a stated length that is negative or larger than
// the enciphered part, or padding after the data that is not zero bytes - is
// treated like a missing one, and so is a link in place of the file (never followed).
//
// Save goes through the file service's replaceFile: a temporary file of a name of
// its own, created exclusively beside `path`, flushed and renamed over it, so an
// interrupted save leaves the earlier file as it was, and a link or folder at
// `path` is set aside rather than written through. It fails on any write error
// (logged once per file and kind of failure).
//
// Constructing the store (once, at start-up) removes the temporary files that a
// killed run left in the writable directory.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "FileInterface.h"

class FileInterfaceEngine : public FileInterface {
public:
    FileInterfaceEngine();
    char* Load(const char* name, unsigned long& size) override;
    bool Save(const void* data, unsigned long size, const char* path) override;

    static const char* Key();
    static constexpr uint64_t kMaxFileBytes = 1u << 20;  // save records are a few KiB at most

private:
    void report(const std::string& path, const char* step, int error);
    std::set<std::pair<std::string, int>> m_reported;
};
