#pragma once
// Forwards file storage to the one FileInterface registered at start-up.
//
//   getInstance()             the dispatcher, created on first use, never null
//   SetInterface(iface)       take ownership of iface (an earlier one is deleted)
//   Load(name, size)          forwarded; null, size untouched, when no interface is held
//   Save(data, size, path)    forwarded; false when no interface is held

#include "FileInterface.h"

class FileDispatcher {
public:
    static FileDispatcher* getInstance();

    FileDispatcher() = default;
    virtual ~FileDispatcher();
    FileDispatcher(const FileDispatcher&) = delete;
    FileDispatcher& operator=(const FileDispatcher&) = delete;

    // Owns iface from now on and deletes it at exit; null clears the interface.
    void SetInterface(FileInterface* iface);

    // The returned buffer is allocated with new[] and owned by the caller.
    virtual char* Load(const char* name, unsigned long& size);
    virtual bool Save(const void* data, unsigned long size, const char* path);

private:
    FileInterface* m_interface = nullptr;
};
