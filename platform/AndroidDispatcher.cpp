/*
 * Density queries pass through one singleton, built on first use, to the implementation it
 * currently owns.
 */
#include "AndroidDispatcher.h"

AndroidDispatcher* AndroidDispatcher::getInstance() {
    static AndroidDispatcher s_instance;
    return &s_instance;
}

AndroidDispatcher::~AndroidDispatcher() {
    delete m_interface;
}

void AndroidDispatcher::SetInterface(AndroidInterface* impl) {
    // Passing the held pointer again must stop here, or the delete below would leave m_interface
    // dangling.
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

float AndroidDispatcher::GetDensity() {
    if (m_interface == nullptr) return 1.0f;
    return m_interface->GetDensity();
}
