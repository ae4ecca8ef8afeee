#pragma once
// The file-storage service the save records go through (registered with
// FileDispatcher at start-up).
//
//   Load(name, size)          whole stored file deciphered; new[] buffer owned by the caller, or null
//   Save(data, size, path)    store size bytes at path, replacing any earlier file; false on failure

class FileInterface {
public:
    virtual ~FileInterface() = default;

    // name: full path. Returns a buffer allocated with new[] (the caller frees it
    // with delete[]) whose first `size` bytes are the stored data; null, with
    // `size` untouched, when there is nothing readable.
    virtual char* Load(const char* name, unsigned long& size) = 0;

    // path: full path. True only when the whole file reached the disk.
    virtual bool Save(const void* data, unsigned long size, const char* path) = 0;
};
