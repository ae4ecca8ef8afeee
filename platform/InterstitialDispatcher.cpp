/*
 * Interstitial load, state and display calls go to one owned implementation. The dispatcher keeps
 * no ad state itself, so after SetInterface swaps the object, answers come from the new one.
 */
#include "InterstitialDispatcher.h"

InterstitialDispatcher* InterstitialDispatcher::getInstance() {
    static InterstitialDispatcher s_instance;
    return &s_instance;
}

InterstitialDispatcher::~InterstitialDispatcher() {
    delete m_interface;
}

void InterstitialDispatcher::SetInterface(InterstitialInterface* impl) {
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

void InterstitialDispatcher::Load() {
    if (m_interface == nullptr) return;
    m_interface->Load();
}

bool InterstitialDispatcher::IsLoading() {
    if (m_interface == nullptr) return false;
    return m_interface->IsLoading();
}

bool InterstitialDispatcher::IsLoaded() {
    if (m_interface == nullptr) return false;
    return m_interface->IsLoaded();
}

void InterstitialDispatcher::Display() {
    if (m_interface == nullptr) return;
    m_interface->Display();
}

bool InterstitialDispatcher::IsClose() {
    // True, unlike the other defaults: a caller that polls for closing after Display would
    // otherwise wait forever when nothing was shown.
    if (m_interface == nullptr) return true;
    return m_interface->IsClose();
}
