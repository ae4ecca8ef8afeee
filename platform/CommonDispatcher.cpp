/*
 * Relays URL requests to one owned, replaceable implementation; a request made while none is held
 * is lost.
 */
#include "CommonDispatcher.h"

CommonDispatcher* CommonDispatcher::getInstance() {
    static CommonDispatcher s_instance;
    return &s_instance;
}

CommonDispatcher::~CommonDispatcher() {
    delete m_interface;
}

void CommonDispatcher::SetInterface(CommonInterface* impl) {
    // Without this check, registering the current object again would delete it and keep its dead
    // address.
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

void CommonDispatcher::UrlOpen(const char* url) {
    if (m_interface == nullptr) return;
    m_interface->UrlOpen(url);
}
