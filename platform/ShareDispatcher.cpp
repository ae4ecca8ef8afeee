/*
 * Hands share requests to one owned implementation and drops them while none is held.
 */
#include "ShareDispatcher.h"

ShareDispatcher* ShareDispatcher::getInstance() {
    static ShareDispatcher s_instance;
    return &s_instance;
}

ShareDispatcher::~ShareDispatcher() {
    delete m_interface;
}

void ShareDispatcher::SetInterface(ShareInterface* impl) {
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

void ShareDispatcher::Share(const char* a, const char* b, const char* c) {
    // Only the implementation pointer is checked; null texts pass through unchanged.
    if (m_interface == nullptr) return;
    m_interface->Share(a, b, c);
}
