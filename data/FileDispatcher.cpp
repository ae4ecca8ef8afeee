/*
 * Passes loads and saves to the one registered storage object, which it owns; while none is
 * registered, both calls fail.
 */
#include "FileDispatcher.h"

FileDispatcher* FileDispatcher::getInstance() {
    static FileDispatcher s_instance;
    return &s_instance;
}

FileDispatcher::~FileDispatcher() {
    delete m_interface;
}

void FileDispatcher::SetInterface(FileInterface* iface) {
    // Registering the held pointer again must not reach the delete, which would leave m_interface
    // dangling.
    if (iface == m_interface) return;
    delete m_interface;
    m_interface = iface;
}

char* FileDispatcher::Load(const char* name, unsigned long& size) {
    if (m_interface == nullptr) return nullptr;
    return m_interface->Load(name, size);
}

bool FileDispatcher::Save(const void* data, unsigned long size, const char* path) {
    if (m_interface == nullptr) return false;
    return m_interface->Save(data, size, path);
}
