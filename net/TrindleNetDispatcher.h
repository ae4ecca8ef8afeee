#pragma once
// Forwards the ranking operations to the implementation registered at start-up.
// Without one every operation answers false (not queued). Main thread only.
//
//   getInstance()            the dispatcher; created on first use, destroyed at exit
//   SetInterface(impl)       take ownership of impl (null allowed), deleting the previous one
//   GetInterface()           the implementation held, or null
//   Login(info) ... OnlyRank(info)   forward to the implementation; false without one

#include "TrindleNetInterface.h"

class TrindleNetDispatcher {
public:
    static TrindleNetDispatcher* getInstance();

    void SetInterface(TrindleNetInterface* impl);
    TrindleNetInterface* GetInterface() const { return m_interface; }

    bool Login(TrindleNetInterface::_loginInfo& info);
    bool Register(TrindleNetInterface::_registerInfo& info);
    bool Ranking(TrindleNetInterface::_rankingInfo& info);
    bool MyRanking(TrindleNetInterface::_rankingInfo& info);
    bool SubmitScore(TrindleNetInterface::_scoreInfo& info);
    bool OnlyRank(TrindleNetInterface::_onlyRankInfo& info);

private:
    TrindleNetDispatcher() = default;
    ~TrindleNetDispatcher();
    TrindleNetDispatcher(const TrindleNetDispatcher&) = delete;
    TrindleNetDispatcher& operator=(const TrindleNetDispatcher&) = delete;

    TrindleNetInterface* m_interface = nullptr;  // owned
};
