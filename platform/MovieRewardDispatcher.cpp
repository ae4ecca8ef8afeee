/*
 * Rewarded-video calls go to one owned implementation, which alone holds the load, close and
 * reward state. Replacing it through SetInterface therefore drops whatever state the old object
 * held.
 */
#include "MovieRewardDispatcher.h"

MovieRewardDispatcher* MovieRewardDispatcher::getInstance() {
    static MovieRewardDispatcher s_instance;
    return &s_instance;
}

MovieRewardDispatcher::~MovieRewardDispatcher() {
    delete m_interface;
}

void MovieRewardDispatcher::SetInterface(MovieRewardInterface* impl) {
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

void MovieRewardDispatcher::Load() {
    if (m_interface == nullptr) return;
    m_interface->Load();
}

bool MovieRewardDispatcher::IsLoading() {
    if (m_interface == nullptr) return false;
    return m_interface->IsLoading();
}

bool MovieRewardDispatcher::IsLoaded() {
    if (m_interface == nullptr) return false;
    return m_interface->IsLoaded();
}

void MovieRewardDispatcher::Display() {
    if (m_interface == nullptr) return;
    m_interface->Display();
}

bool MovieRewardDispatcher::IsClose() {
    // With nothing held, Display shows nothing, so closed is reported at once and a polling loop
    // can end.
    if (m_interface == nullptr) return true;
    return m_interface->IsClose();
}

bool MovieRewardDispatcher::IsReward() {
    // Paired with the true from IsClose, this makes a missing implementation look like a video
    // closed without a reward.
    if (m_interface == nullptr) return false;
    return m_interface->IsReward();
}
