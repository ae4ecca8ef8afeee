// Seed tickets from our own ranking service on loopback, through the real keeper,
// client and HTTP client: fetched ahead per ranked slot, handed out once each, too
// old ones never handed out, and a service without verified scores asked once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "DB_Login.h"
#include "DataPlayerManager.h"
#include "NetTestEnvironment.h"
#include "PlayProofSender.h"
#include "PlayVerifyClient.h"
#include "RankingServiceProcess.h"
#include "RegisterWebAPI.h"
#include "SeedTicketKeeper.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "WallClock.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/services/Services.h"

namespace {

class SeedTickets : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousHttp = engine::services().http;
        engine::services().http = &m_http;
        PlayVerifyClient::ResetLaunch();
        SeedTicketKeeper::getInstance()->Enable(true);
    }
    void TearDown() override {
        SeedTicketKeeper::getInstance()->Enable(false);
        Answers();
        TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
        engine::services().http = m_previousHttp;
        WallClock::SetSource(nullptr);
        PlayVerifyClient::ResetLaunch();
    }

    static void PointAt(const std::string& url) {
        auto* net = new TrindleNetInterfaceEngine();
        ASSERT_TRUE(net->SetBaseUrl(url));
        TrindleNetDispatcher::getInstance()->SetInterface(net);
    }

    // Every answer on its way handed over (each request ends in an answer or its time-out).
    void Answers() {
        while (m_http.pending() > 0) {
            m_http.dispatchAnswers();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void Register(const std::string& name) {
        NetTestEnvironment::SetAccount("uuid-tickets-" + std::to_string(::getpid()) + "-" + name, "", "");
        RegisterWebAPI task(name);
        task.Begin();
        while (!task.Update(0.005f)) {
            m_http.dispatchAnswers();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(task.IsSucceeded());
    }

    NetTestEnvironment m_env;
    engine::CurlHttpClient m_http;
    engine::HttpClient* m_previousHttp = nullptr;
};

TEST_F(SeedTickets, AreFetchedAheadPerRankedSlotAndHandedOutOnceEach) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    PointAt(service.BaseUrl());
    SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();

    keeper->Tick(1.0f);
    EXPECT_EQ(m_http.pending(), 0) << "no account: nothing asked";
    Register("Tickets");
    keeper->Tick(1.0f);
    EXPECT_EQ(m_http.pending(), 4) << "one request per ranked mode";
    Answers();
    for (int mode = 0; mode < 4; ++mode) EXPECT_TRUE(keeper->Holds(mode, 0)) << mode;
    keeper->Tick(1.0f);
    EXPECT_EQ(m_http.pending(), 0) << "nothing more while each slot holds one";

    std::set<int64_t> ids;
    std::set<uint32_t> seeds;
    for (int round = 0; round < 3; ++round) {
        for (int mode = 0; mode < 4; ++mode) {
            PlayTicket ticket;
            ASSERT_TRUE(keeper->Take(mode, 0, ticket)) << "round " << round << " mode " << mode;
            EXPECT_EQ(ticket.mode, mode);
            EXPECT_EQ(ticket.start, 0);
            EXPECT_TRUE(PlayTicket::ValidSeal(ticket.seal));
            EXPECT_TRUE(ids.insert(ticket.id).second) << "a ticket is handed out once";
            seeds.insert(ticket.seed);
            EXPECT_FALSE(keeper->Holds(mode, 0));
            EXPECT_TRUE(keeper->IsFetching(mode, 0)) << "the next game's is asked for at once";
        }
        Answers();
    }
    EXPECT_GT(seeds.size(), 6u) << "seeds drawn by the service";

    // The challenge is never played on a ticket; a Lv99 start level is kept from its first game on.
    PlayTicket none;
    EXPECT_FALSE(keeper->Take(13, 0, none));
    EXPECT_EQ(m_http.pending(), 0);
    EXPECT_FALSE(keeper->Take(3, 30, none)) << "no ticket yet for the start level";
    Answers();
    PlayTicket at30;
    ASSERT_TRUE(keeper->Take(3, 30, at30)) << "held for the next game at that level";
    EXPECT_EQ(at30.start, 30);
    Answers();

    // Another account (a registration under a new uuid): the tickets held are not its own.
    ASSERT_TRUE(keeper->Holds(0, 0));
    std::string password;
    ASSERT_TRUE(DB_Login::getInstance()->GetPassword(password));
    NetTestEnvironment::SetAccount("uuid-tickets-other-" + std::to_string(::getpid()), password, "");
    EXPECT_FALSE(keeper->Holds(0, 0));
    PlayTicket other;
    EXPECT_FALSE(keeper->Take(0, 0, other));
    Answers();
}

// A ticket whose time ran out before the game starts is not played: the game seeds itself.
TEST_F(SeedTickets, ATicketTooOldToProveAGameIsNotHandedOut) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER, {"--seed-lifetime", "1800"});
    ASSERT_TRUE(service.IsRunning());
    PointAt(service.BaseUrl());
    SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
    keeper->KeepOnly(1, 0);
    Register("Late");
    const int64_t now = WallClock::Now();
    WallClock::SetSource([&] { return now; });
    keeper->Fill();
    Answers();
    ASSERT_TRUE(keeper->Holds(1, 0));
    // Half an hour to live: usable for twenty minutes (the last ten are the game's and its proof's).
    for (int64_t later : {int64_t(0), int64_t(1199)}) {
        WallClock::SetSource([&, later] { return now + later; });
        EXPECT_TRUE(keeper->Holds(1, 0)) << later;
    }
    WallClock::SetSource([&] { return now + 1200; });
    EXPECT_FALSE(keeper->Holds(1, 0));
    PlayTicket ticket;
    EXPECT_FALSE(keeper->Take(1, 0, ticket)) << "too old to start a game with";
    EXPECT_TRUE(keeper->IsFetching(1, 0)) << "a fresh one is asked for instead";
    Answers();
    ASSERT_TRUE(keeper->Take(1, 0, ticket));
    EXPECT_TRUE(ticket.IsUsable(now + 1200));
    Answers();
}

// Against a service without verified scores (404): one request, then none for the launch;
// the ranking itself works as before.
TEST_F(SeedTickets, AServiceWithoutTheEndpointsIsAskedOnceInALaunch) {
    RankingServiceProcess plain(TREELINE_RANKING_SERVER, {"--replay-workers", "0"});
    ASSERT_TRUE(plain.IsRunning());
    PointAt(plain.BaseUrl());
    SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
    keeper->KeepOnly(0, 0);
    Register("Plain");
    ASSERT_TRUE(PlayVerifyClient::IsOffered());
    keeper->Fill();
    EXPECT_EQ(m_http.pending(), 1);
    Answers();
    EXPECT_FALSE(PlayVerifyClient::IsOffered());
    EXPECT_TRUE(m_env.Logged("play seeds: not offered by the ranking service"));
    for (int i = 0; i < 3; ++i) {
        keeper->Tick(SeedTicketKeeper::kRetryAfterRefusal + 1.0f);
        keeper->Fill();
        PlayTicket ticket;
        EXPECT_FALSE(keeper->Take(0, 0, ticket));
    }
    EXPECT_EQ(m_http.pending(), 0) << "not asked again";
    EXPECT_FALSE(PlayVerifyClient::RequestSeed(0, 0, {}));
    PlayTicket ticket;
    ticket.id = 1;
    ticket.seal = std::string(64, 'a');
    EXPECT_FALSE(PlayVerifyClient::SendProof(0, 5, ticket, {1, 2, 3}, {}));
    // A new launch asks again.
    PlayVerifyClient::ResetLaunch();
    keeper->Fill();
    EXPECT_EQ(m_http.pending(), 1);
    Answers();
}

// The sender keeps a proof that got no answer for the next submission round, and gives the
// ticket up once the service has judged it (here refused: the service never issued it).
TEST_F(SeedTickets, AProofWithoutAnAnswerIsKeptForTheNextRoundAndARefusedOneIsDropped) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    std::string stopped;
    {
        RankingServiceProcess gone(TREELINE_RANKING_SERVER);
        ASSERT_TRUE(gone.IsRunning());
        stopped = gone.BaseUrl();
    }
    PointAt(service.BaseUrl());
    Register("Sender");
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_HARD).m_score[0] = 9;
    PlayTicket ticket;
    ticket.id = 77;
    ticket.seed = 5;
    ticket.issued = 1000;
    ticket.expires = 2000;
    ticket.seal = std::string(64, 'c');
    ticket.mode = 1;
    int drops = 0;
    PlayProofSender* sender = PlayProofSender::getInstance();
    sender->Forget();
    sender->SetKeeper(
        [&](int kind, PlayProofSender::_tBest& best) {
            if (kind != 1 || drops > 0) return false;
            best.score = 9;
            best.record = {'T', 'L', 'P', 'R', 1, 1, 5, 0, 0, 0, 0, 0, 0};
            best.ticket = ticket;
            return true;
        },
        [&](int kind, int64_t id) {
            EXPECT_EQ(kind, 1);
            EXPECT_EQ(id, 77);
            ++drops;
        });

    sender->AfterSubmission(0);
    EXPECT_FALSE(sender->IsSending()) << "no kept best with a ticket for that kind";
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_HARD).m_score[0] = 8;
    sender->AfterSubmission(1);
    EXPECT_FALSE(sender->IsSending()) << "the kept best is not the one submitted";
    DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_HARD).m_score[0] = 9;

    PointAt(stopped);
    sender->AfterSubmission(1);
    EXPECT_TRUE(sender->IsSending());
    Answers();
    EXPECT_EQ(sender->LastOutcome(1), "no answer");
    EXPECT_EQ(drops, 0) << "kept for the next round";
    EXPECT_TRUE(m_env.Logged("play proof: no answer"));

    PointAt(service.BaseUrl());
    sender->AfterSubmission(1);
    Answers();
    EXPECT_EQ(sender->LastOutcome(1), "refused: unknown seed");
    EXPECT_TRUE(m_env.Logged("play proof refused: unknown seed"));
    EXPECT_EQ(drops, 1);
    sender->AfterSubmission(1);
    EXPECT_FALSE(sender->IsSending()) << "not sent again";
    sender->SetKeeper(PlayProofSender::Source(), PlayProofSender::Drop());
    sender->Forget();
}

}  // namespace
