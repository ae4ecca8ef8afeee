// The ranking client end to end: the real tasks, client and HTTP client against
// our own ranking service on loopback (started for the suite with a new database).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AllNeedRankingWebAPI.h"
#include "AllNeedScoreMyRankingWebAPI.h"
#include "AllNeedScoreWebAPI.h"
#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "LoginWebAPI.h"
#include "MyRankingWebAPI.h"
#include "NetTestEnvironment.h"
#include "OnlyRankWebAPI.h"
#include "RankingServiceProcess.h"
#include "RankingWebAPI.h"
#include "RegisterSetWebAPI.h"
#include "RegisterWebAPI.h"
#include "SubmitScoreWebAPI.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetHelper.h"
#include "TrindleNetInterfaceEngine.h"
#include "WallClock.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/services/Services.h"

namespace {

using Kind = DataRankingManager::Kind;
const Kind kNormal = DataRankingManager::KIND_NORMAL;
const Kind kHard = DataRankingManager::KIND_HARD;
const Kind kDanger = DataRankingManager::KIND_DANGER;
const Kind kLv99 = DataRankingManager::KIND_LV99;

// One frame of the test's loop, in seconds; the loop really waits this long, so
// a task's 20-second limit is 20 seconds of waiting for the service.
const float kFrame = 0.005f;

// The service's options for running without verified scores: its /treeline/ paths answer 404.
const std::vector<std::string> kWithoutVerifiedScores = {"--replay-workers", "0"};

class ClientAgainstService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_service->IsRunning()) << "the ranking service did not start";
        m_previousHttp = engine::services().http;
        engine::services().http = &m_http;
        PointAt(s_service->BaseUrl());
    }

    static void PointAt(const std::string& url) {
        auto* engine = new TrindleNetInterfaceEngine();
        ASSERT_TRUE(engine->SetBaseUrl(url));
        TrindleNetDispatcher::getInstance()->SetInterface(engine);
    }

    void TearDown() override {
        Drain();
        TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
        engine::services().http = m_previousHttp;
        RegisterSetWebAPI::SetInformationCheck(nullptr);
        WallClock::SetSource(nullptr);
    }

    // One frame as the game runs it: HTTP answers first, then the task.
    bool Frame(BaseWebAPI& task, float dt = kFrame) {
        m_http.dispatchAnswers();
        if (task.Update(dt)) return true;
        std::this_thread::sleep_for(std::chrono::duration<float>(kFrame));
        return false;
    }

    // Begin, then frames until the task finishes (bounded by its own time-out).
    void Run(BaseWebAPI& task) {
        task.Begin();
        while (!Frame(task)) {
        }
    }

    // Hand over every answer still on its way, so no request outlives the test.
    void Drain() {
        while (m_http.pending() > 0) {
            m_http.dispatchAnswers();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static std::string NewUuid() {
        static int s_count = 0;
        return "uuid-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count);
    }

    // A new account registered under name; it becomes the current account.
    std::string Register(const std::string& name, const std::string& uuid = NewUuid()) {
        NetTestEnvironment::SetAccount(uuid, "", "");
        RegisterWebAPI task(name);
        Run(task);
        EXPECT_TRUE(task.IsSucceeded()) << name;
        return uuid;
    }

    // Records score as the best local result of kind, pending submission, with the
    // key of the current account (or a forged one).
    static void SetBest(Kind kind, int score, bool forged = false) {
        DataPlayer& player = DataPlayerManager::getInstance()->getData(kind);
        player.m_score[0] = score;
        ASSERT_TRUE(DataRankingManager::getInstance()->CreateSubmitKey(kind, score, player.m_submitKey[0]));
        if (forged) player.m_submitKey[0][10] = player.m_submitKey[0][10] == '0' ? '1' : '0';
        DataRankingManager::getInstance()->getData(kind).m_submitPending = 1;
    }

    void Submit(Kind kind, int score) {
        SetBest(kind, score);
        SubmitScoreWebAPI task(kind, false);
        Run(task);
        EXPECT_TRUE(task.IsSucceeded()) << "submit " << score;
    }

    static std::string Password() {
        std::string password;
        DB_Login::getInstance()->GetPassword(password);
        return password;
    }

    // A list request logged with these fields: the verified list, or the plain one (from a
    // service without the verified lists).
    bool AskedList(const std::string& verified, const std::string& plain, const std::string& fields) const {
        return m_env.Logged(verified + fields) || m_env.Logged(plain + fields);
    }
    // The list requests sent: the plain ones once the service turned out to lack the verified
    // lists (its 404 to the first is followed by the plain request), else the verified ones.
    size_t ListsAsked(const std::string& verified, const std::string& plain) const {
        const size_t plainLines = m_env.LinesWith(plain).size();
        return plainLines > 0 ? plainLines : m_env.LinesWith(verified).size();
    }

    static RankingServiceProcess* s_service;
    NetTestEnvironment m_env;
    engine::CurlHttpClient m_http;
    engine::HttpClient* m_previousHttp = nullptr;
};

RankingServiceProcess* ClientAgainstService::s_service = nullptr;

TEST_F(ClientAgainstService, RegistrationSavesTheAccountAndLoginAnswersTheNameAsTyped) {
    // Characters that would change a form body unless encoded.
    const std::string name = "a&u=x+%";
    const std::string uuid = Register(name, NewUuid() + "&mode=9+%41");
    const std::string password = Password();
    ASSERT_FALSE(password.empty());
    EXPECT_TRUE(m_env.Logged("WEB API : REGISTER : SUCCESS"));
    DataKestrinManager::getInstance()->Reload();  // what the file holds
    const DataKestrin& saved = DataKestrinManager::getInstance()->getData();
    EXPECT_EQ(saved.m_uuid, uuid);
    EXPECT_EQ(saved.m_password, password);
    EXPECT_EQ(saved.m_name, name);

    DB_Player::getInstance()->SetPlayerName("");
    DataKestrinManager::getInstance()->getData().m_name = "other";
    ASSERT_TRUE(DataKestrinManager::getInstance()->Save());
    LoginWebAPI login;
    Run(login);
    EXPECT_EQ(login.m_request, 1);
    EXPECT_EQ(login.m_result, 1);
    std::string answered;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(answered));
    EXPECT_EQ(answered, name);
    DataKestrinManager::getInstance()->Reload();  // the answered name was saved
    EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_name, name);
    EXPECT_TRUE(m_env.Logged("WEB API : LOGIN : SUCCESS"));
    EXPECT_EQ(BaseWebAPI::m_status_str, "認証しています");

    // The issued password is in no log line; the login request shows it masked.
    EXPECT_FALSE(m_env.Logged(password));
    EXPECT_TRUE(m_env.Logged("field: uuid=" + TrindleNetInterfaceEngine::EncodeFormValue(uuid) +
                             "&password=********)"));

    // The encoded account also signs the submissions: the service checks the key.
    Submit(kNormal, 11);
}

TEST_F(ClientAgainstService, AUuidThatHasAnAccountIsNeverTakenOverButAFreshOneIsRegistered) {
    const std::string uuid = Register("owner");
    const std::string ownerPassword = Password();
    // The save files are lost; the installation still has its uuid.
    DataKestrin& record = DataKestrinManager::getInstance()->getData();
    record.m_uuid.clear();
    record.m_password.clear();
    record.m_name.clear();
    ASSERT_TRUE(DataKestrinManager::getInstance()->Save());
    NetTestEnvironment::SetAccount(uuid, "", "");
    m_env.ClearLog();

    RegisterWebAPI again("again");
    Run(again);
    EXPECT_EQ(again.m_request, 1);
    EXPECT_EQ(again.m_result, 1);
    EXPECT_TRUE(m_env.Logged("WEB API : REGISTER : UUID IN USE, REGISTERING A NEW ONE"));
    EXPECT_EQ(m_env.LinesWith("register.php field: uuid=").size(), 2u);
    EXPECT_EQ(m_env.LinesWith("WEB API : REGISTER : SUCCESS").size(), 1u);
    std::string fresh;
    ASSERT_TRUE(DB_Login::getInstance()->GetUUID(fresh));
    EXPECT_NE(fresh, uuid);
    DataKestrinManager::getInstance()->Reload();  // the new account is what was saved
    EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_uuid, fresh);
    EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_password, Password());

    // The new account signs in under its name; the owner's is as it was.
    LoginWebAPI mine;
    Run(mine);
    EXPECT_EQ(mine.m_result, 1);
    std::string name;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(name));
    EXPECT_EQ(name, "again");
    NetTestEnvironment::SetAccount(uuid, ownerPassword, "");
    LoginWebAPI owner;
    Run(owner);
    EXPECT_EQ(owner.m_result, 1);
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(name));
    EXPECT_EQ(name, "owner");
}

TEST_F(ClientAgainstService, LoginWithAWrongPasswordIsRefused) {
    Register("wrongpw");
    DB_Login::getInstance()->SetPassword(Password() + "x");
    LoginWebAPI login;
    Run(login);
    EXPECT_EQ(login.m_request, 1);
    EXPECT_EQ(login.m_result, 3);
    EXPECT_EQ(TrindleNetHelper::getInstance()->GetLoginInfo().result, 3);
    EXPECT_TRUE(m_env.Logged("WEB API : LOGIN : FAIL"));
}

TEST_F(ClientAgainstService, SubmissionWithTheRightKeyIsRankedAndAForgedOneRefused) {
    Register("submit");
    SetBest(kNormal, 17);
    SubmitScoreWebAPI good(kNormal, false);
    Run(good);
    EXPECT_EQ(good.m_request, 1);
    EXPECT_EQ(good.m_result, 1);
    EXPECT_EQ(BaseWebAPI::m_status_str, "ベストスコア(1)を送信しています");
    long rank = 0;
    long score = 0;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, kNormal));
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(score, 17);
    DataRankingManager::getInstance()->Reload();  // the cleared flag was saved
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kNormal).m_submitPending, 0);
    EXPECT_TRUE(DB_Ranking::getInstance()->GetNeedLoadRanking(kNormal));
    EXPECT_TRUE(DB_MyRanking::getInstance()->GetNeedLoadRanking(kNormal));

    SetBest(kHard, 20, true);
    SubmitScoreWebAPI forged(kHard, false);
    long rankBefore = -1;
    long scoreBefore = -1;
    const bool rankedBefore = DB_Player::getInstance()->GetPlayerRanking(rankBefore, scoreBefore, kHard);
    Run(forged);
    EXPECT_EQ(forged.m_request, 1);
    EXPECT_EQ(forged.m_result, 2);
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kHard).m_submitPending, 1);
    rank = -1;
    score = -1;
    EXPECT_EQ(DB_Player::getInstance()->GetPlayerRanking(rank, score, kHard), rankedBefore);
    EXPECT_EQ(score, scoreBefore);
    EXPECT_TRUE(m_env.Logged("WEB API : SUBMIT SCORE(1) : FAIL"));
}

TEST_F(ClientAgainstService, NothingPendingSubmitsNothingAndAsksOnlyTheOwnRank) {
    Register("onlyrank");
    Submit(kNormal, 9);
    for (int k = 0; k < 4; ++k)
        DataRankingManager::getInstance()->getData(static_cast<Kind>(k)).m_submitPending = 0;
    m_env.ClearLog();

    SubmitScoreWebAPI nothing(kNormal, false);
    Run(nothing);
    EXPECT_EQ(nothing.m_request, 0);
    EXPECT_EQ(nothing.m_result, 3);
    EXPECT_FALSE(m_env.Logged("Request URL"));

    AllNeedScoreWebAPI all(false);
    Run(all);
    EXPECT_FALSE(m_env.Logged("kvs_score_2_2.php"));
    // Kind 0 had its rank from the submission; 1 to 3 are asked and have no result (400).
    EXPECT_EQ(m_env.LinesWith("kvs_onlyrank_2_2.php").size(), 3u);
    EXPECT_TRUE(m_env.Logged("WEB API : ONLY RANK(3) : FAIL"));
    EXPECT_EQ(all.m_result, 2);  // the last task run: the own rank of Kind 3
}

TEST_F(ClientAgainstService, OwnRankWithoutAStoredResultMarksTheBestForSubmission) {
    Register("st400");
    DataRankingManager::getInstance()->getData(kDanger).m_submitPending = 0;
    OnlyRankWebAPI unknown(kDanger, true);
    Run(unknown);
    EXPECT_EQ(unknown.m_request, 1);
    EXPECT_EQ(unknown.m_result, 2);
    EXPECT_EQ(BaseWebAPI::m_status_str, "順位(3)を受信しています");
    DataRankingManager::getInstance()->Reload();
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kDanger).m_submitPending, 1);

    Submit(kDanger, 33);
    OnlyRankWebAPI known(kDanger, true);
    Run(known);
    EXPECT_TRUE(known.IsSucceeded());
    long rank = 0;
    long score = 0;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, kDanger));
    EXPECT_EQ(rank, 1);
    EXPECT_EQ(score, 33);

    OnlyRankWebAPI cached(kDanger, false);  // held already: nothing sent
    m_env.ClearLog();
    Run(cached);
    EXPECT_EQ(cached.m_result, 3);
    EXPECT_FALSE(m_env.Logged("Request URL"));
}

TEST_F(ClientAgainstService, ListsCarryTheWorldRanksAndThePlayersRow) {
    // A service of its own: the ranking of these four players only.
    RankingServiceProcess own(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(own.IsRunning());
    PointAt(own.BaseUrl());
    struct Player {
        const char* name;
        int score;
    } players[] = {{"ann", 40}, {"bob", 12}, {"cy", 25}, {"dee", 25}};
    for (const Player& p : players) {
        Register(p.name);
        Submit(kLv99, p.score);
    }
    // The current account is dee: ranks 1 ann, 2 cy and dee (tied), 4 bob.
    RankingWebAPI top(kLv99, false);
    Run(top);
    ASSERT_TRUE(top.IsSucceeded());
    EXPECT_EQ(BaseWebAPI::m_status_str, "TOP100ランキング(4)を取得しています");
    DB_Ranking* list = DB_Ranking::getInstance();
    ASSERT_EQ(list->GetRankingNr(kLv99), 4);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(list->GetRanking(0, entry, kLv99));
    EXPECT_EQ(entry.name, "ann");
    EXPECT_EQ(entry.rank, 1);
    EXPECT_EQ(entry.score, 40);
    ASSERT_TRUE(list->GetRanking(3, entry, kLv99));
    EXPECT_EQ(entry.name, "bob");
    EXPECT_EQ(entry.rank, 4);
    int me = -1;
    ASSERT_TRUE(list->GetMyIndex(me, kLv99));
    ASSERT_TRUE(list->GetRanking(me, entry, kLv99));
    EXPECT_EQ(entry.name, "dee");
    EXPECT_EQ(entry.rank, 2);

    MyRankingWebAPI around(kLv99, false);
    Run(around);
    ASSERT_TRUE(around.IsSucceeded());
    EXPECT_EQ(BaseWebAPI::m_status_str, "My100ランキング(4)を取得しています");
    DB_MyRanking* mine = DB_MyRanking::getInstance();
    ASSERT_TRUE(mine->GetMyIndex(me, kLv99));
    ASSERT_TRUE(mine->GetRanking(me, entry, kLv99));
    EXPECT_EQ(entry.name, "dee");
    long score = 0;
    ASSERT_TRUE(mine->GetMyScore(score, kLv99));
    EXPECT_EQ(score, 25);

    MyRankingWebAPI fresh(kLv99, false);  // loaded and not stale: nothing sent
    m_env.ClearLog();
    Run(fresh);
    EXPECT_EQ(fresh.m_result, 3);
    EXPECT_FALSE(m_env.Logged("Request URL"));
}

// Our service run without verified scores (no replay workers) has no verified lists: it
// answers them 404, as a service of before them does. The first list then comes from the
// plain request within the same operation, and every later list of the launch asks the
// plain request only; rows carry no mark, and the cached lists stay fresh as before.
TEST_F(ClientAgainstService, AServiceWithoutVerifiedListsIsAskedThePlainListsForTheRestOfTheLaunch) {
    RankingServiceProcess plain(TREELINE_RANKING_SERVER, kWithoutVerifiedScores);
    ASSERT_TRUE(plain.IsRunning());
    PointAt(plain.BaseUrl());
    Register("plain");
    Submit(kDanger, 17);
    m_env.ClearLog();
    RankingWebAPI top(kDanger, true);
    Run(top);
    ASSERT_TRUE(top.IsSucceeded());
    EXPECT_EQ(m_env.LinesWith("/treeline/kvs_top100_verified.php field: ").size(), 1u);
    EXPECT_EQ(m_env.LinesWith("/kestrin/kvs_top100_2_2.php field: ").size(), 1u);
    EXPECT_EQ(m_env.LinesWith("the ranking service has no verified lists").size(), 1u);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, entry, kDanger));
    EXPECT_EQ(entry.name, "plain");
    EXPECT_EQ(entry.score, 17);
    EXPECT_FALSE(entry.verified);

    m_env.ClearLog();
    MyRankingWebAPI around(kDanger, true);
    Run(around);
    ASSERT_TRUE(around.IsSucceeded());
    EXPECT_FALSE(m_env.Logged("/treeline/"));
    EXPECT_EQ(m_env.LinesWith("/kestrin/kvs_my_top100_2_2.php field: ").size(), 1u);
    ASSERT_TRUE(DB_MyRanking::getInstance()->GetRanking(0, entry, kDanger));
    EXPECT_EQ(entry.name, "plain");
    EXPECT_FALSE(entry.verified);
    RankingWebAPI again(kDanger, true);
    Run(again);
    EXPECT_TRUE(again.IsSucceeded());
    EXPECT_FALSE(m_env.Logged("/treeline/"));

    // Downloaded moments ago: nothing is asked.
    m_env.ClearLog();
    RankingWebAPI cached(kDanger, false);
    Run(cached);
    EXPECT_EQ(cached.m_result, 3);
    EXPECT_FALSE(m_env.Logged("Request URL"));
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, entry, kDanger));
    EXPECT_EQ(entry.name, "plain");
}

TEST_F(ClientAgainstService, TheTopListAskedWithoutAnAccountMarksNoRowAsOwn) {
    Register("listed");
    Submit(kHard, 21);
    // The request as this client builds it without an account: no uuid, no password.
    TrindleNetInterface::_rankingInfo info;
    info.kind = kHard;
    info.reverse = true;
    bool outcome = false;
    info.callback = [&outcome](bool ok) { outcome = ok; };
    ASSERT_TRUE(TrindleNetDispatcher::getInstance()->Ranking(info));
    Drain();
    EXPECT_TRUE(outcome);
    EXPECT_EQ(info.result, 1);
    EXPECT_TRUE(AskedList("kvs_top100_verified.php", "kvs_top100_2_2.php", " field: kvs=YsjgtyuT&mode=1&reverse=1)"));
    DB_Ranking* list = DB_Ranking::getInstance();
    ASSERT_GE(list->GetRankingNr(kHard), 1);
    DB_Ranking::_tDB_Ranking entry;
    ASSERT_TRUE(list->GetRanking(0, entry, kHard));
    EXPECT_EQ(entry.name, "listed");
    int me = -1;
    EXPECT_FALSE(list->GetMyIndex(me, kHard));
}

TEST_F(ClientAgainstService, TopListIsDownloadedAgainOnlyAfter1800SecondsUnlessStaleOrForced) {
    Register("clock");
    Submit(kNormal, 5);
    int64_t now = 1'800'000'000;
    WallClock::SetSource([&now] { return now; });

    RankingWebAPI first(kNormal, false);
    Run(first);
    ASSERT_TRUE(first.IsSucceeded());
    DataRankingManager::getInstance()->Reload();
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kNormal).m_rankingTime, now);

    struct Case {
        int64_t age;
        bool stale;
        bool force;
        bool sent;
    } cases[] = {
        {1800, false, false, false},
        {1800, true, false, true},
        {1800, false, true, true},
        {1801, false, false, true},
    };
    const int64_t downloaded = now;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " stale " << c.stale << " force " << c.force);
        DataRankingManager::getInstance()->getData(kNormal).m_rankingTime = downloaded;
        now = downloaded + c.age;
        DB_Ranking::getInstance()->SetNeedLoadRanking(c.stale, kNormal);
        m_env.ClearLog();
        RankingWebAPI task(kNormal, c.force);
        Run(task);
        EXPECT_EQ(m_env.Logged("kvs_top100"), c.sent);
        EXPECT_EQ(task.m_result, c.sent ? 1 : 3);
    }
}

TEST_F(ClientAgainstService, ListsCachedForTheAccountBeforeAreAskedForAgainAfterARegistration) {
    Register("before");
    const Kind kinds[] = {kNormal, kHard, kDanger, kLv99};
    for (Kind kind : kinds) {
        Submit(kind, 7);
        RankingWebAPI top(kind, false);
        Run(top);
        ASSERT_TRUE(top.IsSucceeded()) << kind;
        MyRankingWebAPI around(kind, false);
        Run(around);
        ASSERT_TRUE(around.IsSucceeded()) << kind;
        int me = -1;
        ASSERT_TRUE(DB_Ranking::getInstance()->GetMyIndex(me, kind)) << "the row of 'before' is the own one";
        long rank = 0, score = 0;
        ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, kind)) << kind;
        // Fresh: asked again at once, nothing is sent.
        RankingWebAPI again(kind, false);
        Run(again);
        ASSERT_EQ(again.m_result, 3) << kind;
    }

    Register("after");
    for (Kind kind : kinds) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        long rank = 0, score = 0;
        EXPECT_FALSE(DB_Player::getInstance()->GetPlayerRanking(rank, score, kind)) << "the rank of 'before'";
        m_env.ClearLog();
        RankingWebAPI top(kind, false);
        Run(top);
        EXPECT_EQ(top.m_result, 1);
        EXPECT_TRUE(m_env.Logged("kvs_top100"));
        // The new account has no result: no row of the list is its own.
        int me = -1;
        EXPECT_FALSE(DB_Ranking::getInstance()->GetMyIndex(me, kind)) << "row " << me;
        m_env.ClearLog();
        MyRankingWebAPI around(kind, false);
        Run(around);
        EXPECT_NE(around.m_result, 3) << "the list around 'before' counted as fresh";
        EXPECT_TRUE(m_env.Logged("kvs_my_top100"));
    }
}

TEST_F(ClientAgainstService, ASecondRequestWhileTheFirstIsQueuedIsRefused) {
    Register("twice");
    Submit(kNormal, 3);
    TrindleNetHelper* helper = TrindleNetHelper::getInstance();
    ASSERT_EQ(helper->Ranking(kNormal, true), 1);
    EXPECT_EQ(helper->Ranking(kHard, false), 0);
    EXPECT_EQ(helper->GetRankingInfo().progress, 1);
    EXPECT_EQ(helper->GetRankingInfo().kind, kNormal);
    EXPECT_TRUE(helper->GetRankingInfo().reverse);

    // Stepped without handing over answers, so the first request stays queued.
    RankingWebAPI refused(kNormal, true);
    refused.Begin();
    while (!refused.Update(kFrame)) {
    }
    EXPECT_EQ(refused.m_request, 0);
    EXPECT_EQ(refused.m_result, 0);

    Drain();
    EXPECT_EQ(helper->GetRankingInfo().progress, 2);
    EXPECT_EQ(helper->GetRankingInfo().result, 1);
    EXPECT_EQ(helper->Ranking(kHard, true), 1);  // may start again
}

TEST_F(ClientAgainstService, AFrameLongerThanTheTimeOutGivesUpAtOnce) {
    Register("slowfrm");
    RankingWebAPI task(kNormal, true);
    task.Begin();
    EXPECT_FALSE(Frame(task, 25.0f));
    EXPECT_TRUE(m_env.Logged("time out RankingWebAPI(0)"));
    EXPECT_EQ(task.m_request, 1);
    EXPECT_EQ(task.m_result, 0);
    while (!Frame(task)) {
    }
    EXPECT_EQ(task.m_result, 0);  // the answer came too late for this task
}

TEST_F(ClientAgainstService, EveryTaskGivesUpAtOnceOnAFrameLongerThanItsTimeOut) {
    Register("slowall");
    SetBest(kDanger, 6);
    struct Case {
        std::function<std::unique_ptr<BaseWebAPI>()> make;
        std::string line;
    } cases[] = {
        {[] { return std::make_unique<LoginWebAPI>(); }, "time out LoginWebAPI"},
        {[] { return std::make_unique<MyRankingWebAPI>(kHard, true); }, "time out MyRankingWebAPI(1)"},
        {[] { return std::make_unique<OnlyRankWebAPI>(kLv99, true); }, "time out OnlyRankWebAPI(3)"},
        {[] { return std::make_unique<SubmitScoreWebAPI>(kDanger, true); }, "time out SubmitScoreWebAPI(2)"},
        {[] { return std::make_unique<RankingWebAPI>(kLv99, true); }, "time out RankingWebAPI(3)"},
        // Last: its late answer refuses the uuid, which has an account, and the
        // client then registers a fresh one.
        {[] { return std::make_unique<RegisterWebAPI>("slowall"); }, "time out RegisterWebAPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        m_env.ClearLog();
        std::unique_ptr<BaseWebAPI> task = c.make();
        task->Begin();
        EXPECT_FALSE(Frame(*task, 25.0f));
        EXPECT_EQ(m_env.LinesWith(c.line), std::vector<std::string>{c.line});
        EXPECT_EQ(task->m_request, 1);
        EXPECT_EQ(task->m_result, 0);
        while (!Frame(*task)) {
        }
        EXPECT_EQ(task->m_result, 0);
    }
}

TEST_F(ClientAgainstService, ANameWithoutPasswordIsRegisteredBeforeTheTask) {
    NetTestEnvironment::SetAccount(NewUuid(), "", "auto");
    LoginWebAPI login;
    Run(login);
    EXPECT_EQ(login.m_request, 1);
    EXPECT_EQ(login.m_result, 1);
    EXPECT_FALSE(Password().empty());
    std::vector<std::string> lines = m_env.Lines();
    auto registered = std::find(lines.begin(), lines.end(), "WEB API : REGISTER : SUCCESS");
    auto logged = std::find(lines.begin(), lines.end(), "WEB API : LOGIN : SUCCESS");
    ASSERT_NE(registered, lines.end());
    ASSERT_NE(logged, lines.end());
    EXPECT_LT(registered, logged);
}

TEST_F(ClientAgainstService, AFailedRegistrationKeepsTheTriedNameAndIsTriedAgain) {
    const std::string tooLong = "ninechars";  // the service takes at most 8
    NetTestEnvironment::SetAccount(NewUuid(), "", "");
    RegisterWebAPI task(tooLong);
    Run(task);
    EXPECT_EQ(task.m_request, 1);
    EXPECT_EQ(task.m_result, 2);
    EXPECT_EQ(BaseWebAPI::m_status_str, "名前を登録しています");
    EXPECT_TRUE(m_env.Logged("WEB API : REGISTER : FAIL"));
    DataKestrinManager::getInstance()->Reload();
    EXPECT_EQ(DataKestrinManager::getInstance()->getData().m_name, tooLong);
    EXPECT_TRUE(DataKestrinManager::getInstance()->getData().m_password.empty());

    // The next auto-registering task registers that name again and ends with its results.
    m_env.ClearLog();
    OnlyRankWebAPI child(kNormal, true);
    Run(child);
    EXPECT_EQ(m_env.LinesWith("register.php field: uuid=").size(), 1u);
    EXPECT_TRUE(m_env.Logged("&name=" + tooLong + ")"));
    EXPECT_FALSE(m_env.Logged("kvs_onlyrank_2_2.php"));
    EXPECT_EQ(child.m_request, 1);
    EXPECT_EQ(child.m_result, 2);
}

TEST_F(ClientAgainstService, NameRegistrationSubmitsEveryBestResultUnderTheNewAccount) {
    // Results recorded before there was an account: their keys are made again.
    for (int k = 0; k < 4; ++k) {
        DataPlayerManager::getInstance()->getData(static_cast<Kind>(k)).m_score[0] = 10 + k;
        DataPlayerManager::getInstance()->getData(static_cast<Kind>(k)).m_submitKey[0] = "stale-key";
    }
    NetTestEnvironment::SetAccount(NewUuid(), "", "");
    int checks = 0;
    RegisterSetWebAPI::SetInformationCheck([&checks] { ++checks; });
    RegisterSetWebAPI task("newcomer");
    Run(task);
    EXPECT_TRUE(task.IsSucceeded());
    EXPECT_EQ(checks, 1);
    for (int k = 0; k < 4; ++k) {
        long rank = 0;
        long score = 0;
        ASSERT_TRUE(DB_Player::getInstance()->GetPlayerRanking(rank, score, static_cast<Kind>(k))) << k;
        EXPECT_EQ(score, 10 + k);
        EXPECT_EQ(DataRankingManager::getInstance()->getData(static_cast<Kind>(k)).m_submitPending, 0);
    }
    DataPlayerManager::getInstance()->Reload();  // the new keys were saved
    EXPECT_NE(DataPlayerManager::getInstance()->getData(kNormal).m_submitKey[0], "stale-key");
}

TEST_F(ClientAgainstService, CompositeTasksVisitEveryRankingInTurn) {
    Register("rounds");
    for (int k = 0; k < 4; ++k) SetBest(static_cast<Kind>(k), 7);
    AllNeedScoreMyRankingWebAPI submitAndList(false);
    Run(submitAndList);
    EXPECT_TRUE(submitAndList.IsSucceeded());
    for (int k = 0; k < 4; ++k) {
        const Kind kind = static_cast<Kind>(k);
        EXPECT_EQ(DataRankingManager::getInstance()->getData(kind).m_submitPending, 0) << k;
        int me = -1;
        EXPECT_TRUE(DB_MyRanking::getInstance()->GetMyIndex(me, kind)) << k;
    }
    EXPECT_EQ(ListsAsked("kvs_my_top100_verified.php", "kvs_my_top100_2_2.php"), 4u);

    AllNeedRankingWebAPI lists(true);
    Run(lists);
    EXPECT_TRUE(lists.IsSucceeded());
    EXPECT_EQ(ListsAsked("kvs_top100_verified.php", "kvs_top100_2_2.php"), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(DB_Ranking::getInstance()->IsLoadRanking(static_cast<Kind>(k)));
}

TEST_F(ClientAgainstService, AFailedSubmissionSkipsTheListDownload) {
    Register("skiplist");
    SetBest(kHard, 4, true);
    NeedScoreMyRankingWebAPI task(kHard, false);
    Run(task);
    EXPECT_EQ(task.m_result, 2);
    EXPECT_FALSE(m_env.Logged("kvs_my_top100"));
}

}  // namespace
