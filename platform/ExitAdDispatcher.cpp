/*
 * Passes the exit offer request on to the owned implementation, if one is held.
 */
#include "ExitAdDispatcher.h"

ExitAdDispatcher* ExitAdDispatcher::getInstance() {
    static ExitAdDispatcher s_instance;
    return &s_instance;
}

ExitAdDispatcher::~ExitAdDispatcher() {
    delete m_interface;
}

void ExitAdDispatcher::SetInterface(ExitAdInterface* impl) {
    if (impl == m_interface) return;
    // The old object dies here, so pointers to it kept elsewhere become invalid.
    delete m_interface;
    m_interface = impl;
}

void ExitAdDispatcher::Display() {
    if (m_interface == nullptr) return;
    m_interface->Display();
}
