/*
 * Consent requests and the area query go to one owned implementation, and no answer is cached, so
 * each query asks it afresh.
 */
#include "GDPRDispatcher.h"

GDPRDispatcher* GDPRDispatcher::getInstance() {
    static GDPRDispatcher s_instance;
    return &s_instance;
}

GDPRDispatcher::~GDPRDispatcher() {
    delete m_interface;
}

void GDPRDispatcher::SetInterface(GDPRInterface* impl) {
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

void GDPRDispatcher::initPersonalizedAdsSetting() {
    if (m_interface == nullptr) return;
    m_interface->initPersonalizedAdsSetting();
}

void GDPRDispatcher::showConsentForm() {
    if (m_interface == nullptr) return;
    m_interface->showConsentForm();
}

bool GDPRDispatcher::isEEArea() {
    // A caller cannot tell this false from a real one, so register the implementation before
    // relying on the answer.
    if (m_interface == nullptr) return false;
    return m_interface->isEEArea();
}
