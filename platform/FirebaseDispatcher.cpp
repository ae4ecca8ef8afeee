/*
 * Analytics events go straight from the caller to the owned implementation, with no buffering in
 * between. Events sent while none is held are lost, so SetInterface has to run before the first
 * event that must be recorded.
 */
#include "FirebaseDispatcher.h"

FirebaseDispatcher* FirebaseDispatcher::getInstance() {
    static FirebaseDispatcher s_instance;
    return &s_instance;
}

FirebaseDispatcher::~FirebaseDispatcher() {
    delete m_interface;
}

void FirebaseDispatcher::SetInterface(FirebaseInterface* impl) {
    if (impl == m_interface) return;
    // The virtual destructor of FirebaseInterface lets this delete destroy the derived object
    // correctly.
    delete m_interface;
    m_interface = impl;
}

void FirebaseDispatcher::EventContentSelect(const char* contentType, const char* itemId) {
    if (m_interface == nullptr) return;
    // Both pointers are forwarded as they are, null included, with no copy made here.
    m_interface->EventContentSelect(contentType, itemId);
}

void FirebaseDispatcher::EventLevel(long level, const char* name) {
    if (m_interface == nullptr) return;
    m_interface->EventLevel(level, name);
}

void FirebaseDispatcher::EventTutorialBegin() {
    if (m_interface == nullptr) return;
    m_interface->EventTutorialBegin();
}

void FirebaseDispatcher::EventTutorialComplete() {
    if (m_interface == nullptr) return;
    m_interface->EventTutorialComplete();
}

void FirebaseDispatcher::EventSpendCurrency(const char* itemName, const char* currency, long value) {
    if (m_interface == nullptr) return;
    m_interface->EventSpendCurrency(itemName, currency, value);
}
