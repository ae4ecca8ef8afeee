/*
 * Banner calls reach the owned implementation through a null check, so those made before
 * SetInterface supplies one are dropped, not queued.
 */
#include "BannerAdDispatcher.h"

BannerAdDispatcher* BannerAdDispatcher::getInstance() {
    static BannerAdDispatcher s_instance;
    return &s_instance;
}

BannerAdDispatcher::~BannerAdDispatcher() {
    delete m_interface;
}

void BannerAdDispatcher::SetInterface(BannerAdInterface* impl) {
    if (impl == m_interface) return;
    // On the first registration this deletes null, which C++ defines as a no-op.
    delete m_interface;
    m_interface = impl;
}

void BannerAdDispatcher::Load() {
    if (m_interface == nullptr) return;
    m_interface->Load();
}

void BannerAdDispatcher::SetVisible(int visible) {
    if (m_interface == nullptr) return;
    m_interface->SetVisible(visible);
}
