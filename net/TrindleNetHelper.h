#pragma once
// The ranking client: one info record per operation, filled from the account
// (DB_Login, DB_Player) and sent through TrindleNetDispatcher. Each operation's
// progress counter goes 0 (idle) -> 1 (queued; new starts refused) -> 2 (answer
// handled); the web API tasks poll it. Main thread only.
//
//   Login()                  sign in; 1 queued, 0 not queued, 2/3 nothing sent (no account; 3: a name exists)
//   Register(name)           register name for the uuid; 1 queued, 0 refused (blank name) or not queued
//   Ranking(kind, reverse)   download the top-100 list; 1 queued, 0 refused
//   MyRanking(kind, reverse) download the list around the player; 1 queued, 0 refused
//   SubmitScore(score, kind, key, reverse)   submit a result; 1 queued, 0 refused
//   OnlyRank(kind, reverse)  ask the own rank; 1 queued, 0 refused
//   GetLoginInfo() ... GetOnlyRankInfo()     the operation's record: progress and result of the last start
//   TrindleNetHelper::IsBlankName(name)      name is empty or shows nothing (white space, zero-width, fillers, ...)
//   ForgetRequests()         after the HTTP client dropped its requests (cancelAll): no record waits for
//                            an answer any more (a queued one goes back to 0), so each operation starts again
//
// Every operation refuses (0, nothing changed) while its progress is 1; otherwise it
// resets its record (succeed false, progress 0, timeout 10, result 0) first. The
// list, submit and own-rank operations refuse without uuid or password and for a
// kind outside 0 to 3. When an answer has been handled the caches are updated, a
// line "WEB API : ... : SUCCESS" or "... : FAIL" is logged and progress becomes 2.
//
// A blank name is no name: the service lists it as nothing and this client reads
// it back as empty, so such a player could never sign in. Register refuses one,
// and Login counts a blank stored name as none (2), which sends the player to
// the name registration screen.
//
// A registration the service refuses because the uuid already has an account
// (one this installation has lost the password of) is sent once more under a
// fresh uuid (DB_Login::NewUUID), within the same operation: progress stays 1
// until that answer, and the account that registers is the new one.
//
// A registration that succeeds forgets the own ranks (DB_Player) and marks every
// cached list stale (top 100 and around the player, all four rankings): they were
// those of the account before.

#include <string>

#include "Singleton.h"
#include "TrindleNetInterface.h"

class TrindleNetHelper : public Singleton<TrindleNetHelper> {
public:
    TrindleNetHelper() = default;

    int Login();
    int Register(const std::string& name);
    int Ranking(long kind, bool reverse);
    int MyRanking(long kind, bool reverse);
    int SubmitScore(long score, long kind, std::string& key, bool reverse);
    int OnlyRank(long kind, bool reverse);

    static bool IsBlankName(const std::string& name);
    void ForgetRequests();

    const TrindleNetInterface::_loginInfo& GetLoginInfo() const { return m_loginInfo; }
    const TrindleNetInterface::_registerInfo& GetRegisterInfo() const { return m_registerInfo; }
    const TrindleNetInterface::_rankingInfo& GetRankingInfo() const { return m_rankingInfo; }
    const TrindleNetInterface::_rankingInfo& GetMyRankingInfo() const { return m_myRankingInfo; }
    const TrindleNetInterface::_scoreInfo& GetScoreInfo() const { return m_scoreInfo; }
    const TrindleNetInterface::_onlyRankInfo& GetOnlyRankInfo() const { return m_onlyRankInfo; }

private:
    TrindleNetInterface::_loginInfo m_loginInfo;
    TrindleNetInterface::_registerInfo m_registerInfo;
    TrindleNetInterface::_rankingInfo m_rankingInfo;
    TrindleNetInterface::_rankingInfo m_myRankingInfo;
    TrindleNetInterface::_scoreInfo m_scoreInfo;
    TrindleNetInterface::_onlyRankInfo m_onlyRankInfo;
};
