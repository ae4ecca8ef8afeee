/*
 * Keeps one owned implementation and passes the requests of TrindleNetHelper on to it; the
 * caller's record goes through by reference, so its fields and call-back are what the
 * implementation works with.
 */
#include "TrindleNetDispatcher.h"

TrindleNetDispatcher* TrindleNetDispatcher::getInstance() {
    static TrindleNetDispatcher s_instance;
    return &s_instance;
}

TrindleNetDispatcher::~TrindleNetDispatcher() {
    delete m_interface;
}

void TrindleNetDispatcher::SetInterface(TrindleNetInterface* impl) {
    // Setting the held pointer again must change nothing, or the delete below would leave
    // m_interface dangling.
    if (impl == m_interface) return;
    delete m_interface;
    m_interface = impl;
}

bool TrindleNetDispatcher::Login(TrindleNetInterface::_loginInfo& info) {
    // The null test short-circuits the call; the operations below do the same.
    return m_interface != nullptr && m_interface->Login(info);
}

bool TrindleNetDispatcher::Register(TrindleNetInterface::_registerInfo& info) {
    return m_interface != nullptr && m_interface->Register(info);
}

bool TrindleNetDispatcher::Ranking(TrindleNetInterface::_rankingInfo& info) {
    return m_interface != nullptr && m_interface->Ranking(info);
}

bool TrindleNetDispatcher::MyRanking(TrindleNetInterface::_rankingInfo& info) {
    return m_interface != nullptr && m_interface->MyRanking(info);
}

bool TrindleNetDispatcher::SubmitScore(TrindleNetInterface::_scoreInfo& info) {
    return m_interface != nullptr && m_interface->SubmitScore(info);
}

bool TrindleNetDispatcher::OnlyRank(TrindleNetInterface::_onlyRankInfo& info) {
    return m_interface != nullptr && m_interface->OnlyRank(info);
}
