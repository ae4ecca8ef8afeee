// Several service instances on one PostgreSQL database: they answer as one
// service, keep the best of simultaneous submissions, survive the loss of an
// instance and the restart of the database, and a SQLite database copied into
// PostgreSQL answers exactly as before. (Runs only against PostgreSQL.)

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PgTestDatabase.h"
#include "RankingCalls.h"
#include "RankingServerProcess.h"
#include "SubmitKey.h"
#include "SubmitLoad.h"

namespace {

// Runs a command; its exit status (-1 when it could not run) and its output.
int RunCommand(const std::string& command, std::string& output) {
    // Callers reuse one string for several commands, so the text of the previous one must go
    // first.
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the command to end and gives its wait status. A command ended by a signal
    // has no exit status and yields -1, which no caller takes for success.
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Instances that share the first one's database and secret file.
class SharedStoreTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a listening
    // first instance.
    void SetUp() override {
        ASSERT_TRUE(m_first.OnPostgres()) << "these tests need the PostgreSQL run";
        ASSERT_TRUE(m_first.Start()) << m_first.Log();
    }
    RankingServerProcess& AddInstance() {
        // Held by pointer, because the reference returned below must stay valid when a later
        // AddInstance makes the vector grow.
        m_more.push_back(std::make_unique<RankingServerProcess>(m_first.Database(), m_first.SecretFile()));
        EXPECT_TRUE(m_more.back()->Start()) << m_more.back()->Log();
        return *m_more.back();
    }
    // Index 0 is m_first and the others follow in the order they were added. The ports are read
    // now, so call this after the last AddInstance.
    std::vector<RankingCalls> AllCalls() const {
        std::vector<RankingCalls> calls = {RankingCalls(m_first.Port(), SubmitKey::Offset())};
        for (const auto& s : m_more) calls.emplace_back(s->Port(), SubmitKey::Offset());
        return calls;
    }

    // Declared before m_more so that it is destroyed after it: the added instances stop while the
    // secret file in this one's folder still exists.
    RankingServerProcess m_first;
    std::vector<std::unique_ptr<RankingServerProcess>> m_more;
};

TEST_F(SharedStoreTest, InstancesAnswerAsOneAndKeepTheBestOfSimultaneousSubmissions) {
    AddInstance();
    AddInstance();
    std::vector<RankingCalls> calls = AllCalls();
    constexpr int kPlayers = 12;
    std::vector<std::string> uuids, passwords(kPlayers);
    // Registered on one instance, signed in on another.
    for (int p = 0; p < kPlayers; ++p) {
        uuids.push_back("shared-" + std::to_string(p));
        // Player 2, for example, registers at instance 2 and signs in at instance (2 + 1) % 3 = 0,
        // so the account has to be visible through the database and not just where it was made.
        ASSERT_TRUE(calls[p % 3].Register(uuids[p], "s" + std::to_string(p), passwords[p]));
        HttpProbe::_tReply login =
            calls[(p + 1) % 3].Post(RankingCalls::kLogin, {{"uuid", uuids[p]}, {"password", passwords[p]}});
        EXPECT_EQ(RankingCalls::Child(login.body, "name"), "s" + std::to_string(p));
    }
    // Every player submits from all three instances at once, in orders that go
    // up and down, so that the same player's writes meet in different instances'
    // transactions.
    auto score = [](int p, int round, int instance) { return (p * 11 + round * 17 + instance * 23) % 51; };
    // Player 0 gets 0, 17, 34 at instance 0, 23, 40, 6 at instance 1 and 46, 12, 29 at instance 2,
    // repeating after three rounds because 3 * 17 is 51. Its best is therefore 46. The remainder
    // keeps scores from 0 to 50, within the range of mode 1.
    constexpr int kRounds = 10;
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int instance = 0; instance < 3; ++instance) {
        for (int p = 0; p < kPlayers; ++p) {
            // The loop variables are captured by value, since they change while the thread runs.
            // The rest is by reference and outlives the threads, which are joined below. Failures
            // are only counted here and checked once after the join.
            clients.emplace_back([&, instance, p] {
                for (int round = 0; round < kRounds; ++round) {
                    if (calls[instance].Submit(uuids[p], passwords[p], 1, score(p, round, instance)).status != 200) {
                        ++refused;
                    }
                }
            });
        }
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(refused.load(), 0);
    // The expected best comes from the same formula as the submissions, so it does not depend on
    // the order in which the threads ran.
    std::vector<long> best(kPlayers, -1);
    for (int p = 0; p < kPlayers; ++p) {
        for (int instance = 0; instance < 3; ++instance) {
            for (int round = 0; round < kRounds; ++round) best[p] = std::max<long>(best[p], score(p, round, instance));
        }
    }
    // Each instance gives every player the same best and the same world rank,
    // and the same list.
    std::string firstTop;
    for (int instance = 0; instance < 3; ++instance) {
        for (int p = 0; p < kPlayers; ++p) {
            long better = 0;
            // A rank is one more than the number of strictly better players, so equals share it:
            // bests of 50, 48, 48 and 47 rank 1, 2, 2 and 4.
            for (long b : best) better += b > best[p] ? 1 : 0;
            HttpProbe::_tReply own = calls[instance].Board(RankingCalls::kOnlyRank, uuids[p], passwords[p], 1);
            EXPECT_EQ(RankingCalls::Child(own.body, "score"), std::to_string(best[p])) << instance << " " << p;
            EXPECT_EQ(RankingCalls::Child(own.body, "rank"), std::to_string(better + 1)) << instance << " " << p;
        }
        HttpProbe::_tReply top = calls[instance].Board(RankingCalls::kTop, uuids[0], passwords[0], 1);
        std::vector<RankingCalls::_tItem> items;
        ASSERT_TRUE(RankingCalls::Items(top.body, items));
        EXPECT_EQ(items.size(), static_cast<size_t>(kPlayers));
        // <me> is the asking player's place: the same asker, the same list.
        if (instance == 0) firstTop = top.body;
        EXPECT_EQ(top.body, firstTop) << "instance " << instance;
    }
    // The counts each instance's writers kept add up to the results.
    EXPECT_EQ(m_first.Rows("SELECT r.board, r.ord, count(*), (SELECT sum(players) FROM result_counts c "
                           "WHERE c.board = r.board AND c.ord = r.ord) FROM results r GROUP BY r.board, r.ord "
                           "HAVING count(*) <> (SELECT sum(players) FROM result_counts c "
                           "WHERE c.board = r.board AND c.ord = r.ord)"),
              "");
}

TEST_F(SharedStoreTest, AUuidRegisteredAtTwoInstancesAtOnceGetsOneAccount) {
    AddInstance();
    std::vector<RankingCalls> calls = AllCalls();
    constexpr int kUuids = 8;
    constexpr int kTries = 4;  // per instance and uuid
    for (int u = 0; u < kUuids; ++u) {
        const std::string uuid = "twice-" + std::to_string(u);
        // Sized before the threads start: each one writes its own element, so no lock is needed as
        // long as the vector does not grow.
        std::vector<HttpProbe::_tReply> replies(2 * kTries);
        std::vector<std::thread> threads;
        for (size_t t = 0; t < replies.size(); ++t) {
            threads.emplace_back([&, t] {
                const std::string name = "n" + std::to_string(t);
                // Even tries go to the first instance and odd ones to the second. The name carries
                // the try's number, which later shows whose registration made the account.
                replies[t] = calls[t % 2].Post(RankingCalls::kRegister, {{"uuid", uuid}, {"name", name}});
            });
        }
        for (auto& thread : threads) thread.join();
        // One registration wins; every other is refused, and the winner's
        // password and name are the account's, at either instance.
        std::vector<size_t> won;
        for (size_t t = 0; t < replies.size(); ++t) {
            if (replies[t].status == 200) {
                won.push_back(t);
            } else {
                EXPECT_EQ(replies[t].status, 409) << uuid << " try " << t;
            }
        }
        // This must stop the test when nobody won, because won[0] is read next.
        ASSERT_EQ(won.size(), 1u) << uuid;
        // The registration reply carries the new account's password in its power element.
        const std::string password = RankingCalls::Child(replies[won[0]].body, "power");
        for (RankingCalls& instance : calls) {
            HttpProbe::_tReply login = instance.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", password}});
            EXPECT_EQ(login.status, 200) << uuid;
            EXPECT_EQ(RankingCalls::Child(login.body, "name"), "n" + std::to_string(won[0])) << uuid;
        }
    }
    // The replies could look right while a second row existed, so the table itself is counted.
    // Rows ends the value with a space and the row with a newline, hence the "8 \n" expected here.
    EXPECT_EQ(m_first.Rows("SELECT count(*) FROM players WHERE uuid LIKE 'twice-%'"),
              std::to_string(kUuids) + " \n");
}

TEST_F(SharedStoreTest, TheOtherInstanceGoesOnWhenOneIsKilledUnderLoad) {
    RankingServerProcess& second = AddInstance();
    constexpr int kPlayers = 16;
    RankingCalls calls(m_first.Port(), SubmitKey::Offset());
    std::vector<std::string> players, passwords(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back("half-" + std::to_string(p));
        ASSERT_TRUE(calls.Register(players[p], "h" + std::to_string(p), passwords[p]));
    }
    SubmitLoad load(players, passwords, {m_first.Port(), second.Port()});
    load.Start();
    ASSERT_TRUE(load.WaitForAnswers(200, 60));
    // The kill comes only after submissions have been answered, so it strikes in the middle of the
    // load. SIGKILL gives the instance no chance to finish its open transactions.
    second.Kill();
    // The first instance's clients go on being answered.
    long before = load.Statuses()[200];
    // The starting count was taken after Kill had returned, so the further answers have to arrive
    // while only the first instance is running.
    ASSERT_TRUE(load.WaitForAnswers(before + 100, 60));
    load.Stop();
    RankingCalls survivor(m_first.Port(), SubmitKey::Offset());
    for (int p = 0; p < kPlayers; ++p) {
        HttpProbe::_tReply own = survivor.Board(RankingCalls::kOnlyRank, players[p], passwords[p], 3);
        ASSERT_EQ(own.status, 200) << p;
        // At least, not equal: a submission may have been stored although its answer was lost with
        // the killed instance. What must not happen is an answered result that is missing.
        EXPECT_GE(std::stol(RankingCalls::Child(own.body, "score")), load.Answered(p)) << "player " << p;
    }
}

TEST(SharedStoreRestartTest, ADatabaseRestartFailsRequestsCleanlyAndTheInstancesRecover) {
    ASSERT_TRUE(PgTestDatabase::OnPostgres()) << "this test needs the PostgreSQL run";
    // A cluster of this test's own: the suite's cluster serves other tests meanwhile.
    char pattern[] = "/tmp/treeline-pg-restart-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    chmod(pattern, 0711);  // the cluster's own user (not root) must reach its folder inside
    const std::string dir = std::string(pattern) + "/cluster";
    const std::string script = std::string(TREELINE_SOURCE_DIR) + "/scripts/pg-cluster";
    std::string url;
    ASSERT_EQ(RunCommand(script + " start " + dir, url), 0) << url;
    url = url.substr(0, url.find('\n'));
    struct Cleanup {
        std::string command, folder;
        ~Cleanup() {
            std::string ignored;
            RunCommand(command, ignored);
            RunCommand("rm -rf " + folder, ignored);
        }
    } cleanup{script + " stop " + dir, pattern};

    const std::string secret = std::string(pattern) + "/ranking.secret";
    // idle is asked nothing while the database is away: its connections,
    // opened at start, are found broken only by its first requests after.
    RankingServerProcess first(url, secret), second(url, secret), idle(url, secret);
    ASSERT_TRUE(first.Start()) << first.Log();
    ASSERT_TRUE(second.Start()) << second.Log();
    ASSERT_TRUE(idle.Start()) << idle.Log();
    constexpr int kPlayers = 16;
    RankingCalls calls(first.Port(), SubmitKey::Offset());
    std::vector<std::string> players, passwords(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        players.push_back("restart-" + std::to_string(p));
        ASSERT_TRUE(calls.Register(players[p], "r" + std::to_string(p), passwords[p]));
    }
    SubmitLoad load(players, passwords, {first.Port(), second.Port()});
    load.Start();
    ASSERT_TRUE(load.WaitForAnswers(150, 60));
    std::string output;
    ASSERT_EQ(RunCommand(script + " halt " + dir, output), 0) << output;
    // Down: requests are refused with the storage answer, not left hanging.
    long refusedBefore = load.Statuses()[503];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (load.Statuses()[503] < refusedBefore + 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(load.Statuses()[503], refusedBefore + 20);
    HttpProbe::_tReply health;
    const std::string check = "GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(HttpProbe::Send(first.Port(), check, health));
    EXPECT_EQ(health.status, 503) << "healthy without a database";
    ASSERT_EQ(RunCommand(script + " resume " + dir, output), 0) << output;
    // Back: both instances answer again, without being restarted.
    long answeredBefore = load.Statuses()[200];
    EXPECT_TRUE(load.WaitForAnswers(answeredBefore + 200, 60)) << "the instances did not recover";
    load.Stop();
    // An instance whose connection attempt failed just before the database
    // came back waits a moment (the pool's retry pause) before it tries again,
    // while the other may already have answered the load: wait for its health.
    auto healthyBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        ASSERT_TRUE(HttpProbe::Send(second.Port(), check, health));
        if (health.status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < healthyBy);
    EXPECT_EQ(health.status, 200) << second.Log();

    std::map<int, long> statuses = load.Statuses();
    for (const auto& [status, count] : statuses) {
        EXPECT_TRUE(status == 200 || status == 503) << count << " answers with status " << status;
    }
    EXPECT_EQ(load.Bodies(503), std::set<std::string>{"storage unavailable\n"});
    ASSERT_TRUE(HttpProbe::Send(idle.Port(), check, health));
    EXPECT_EQ(health.status, 200) << "the idle instance's first request once the database is back\n" << idle.Log();
    for (RankingServerProcess* instance : {&idle, &first, &second}) {
        RankingCalls again(instance->Port(), SubmitKey::Offset());
        for (int p = 0; p < kPlayers; ++p) {
            HttpProbe::_tReply own = again.Board(RankingCalls::kOnlyRank, players[p], passwords[p], 3);
            ASSERT_EQ(own.status, 200) << p << "\n" << instance->Log();
            EXPECT_GE(std::stol(RankingCalls::Child(own.body, "score")), load.Answered(p)) << "player " << p;
        }
    }
    EXPECT_TRUE(first.Stop()) << first.Log();
    EXPECT_TRUE(second.Stop()) << second.Log();
    EXPECT_TRUE(idle.Stop()) << idle.Log();
}

// Every answer a player can get, on every board, as the service gives it.
std::string AllAnswers(const RankingCalls& calls, const std::vector<std::string>& uuids,
                       const std::vector<std::string>& passwords) {
    // Per player this joins one login and 4 modes * 2 directions * 3 paths, so 25 answers, in a
    // fixed order. Statuses are included, so a board without a result for the player is compared
    // as well.
    std::string answers;
    for (size_t p = 0; p < uuids.size(); ++p) {
        HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", uuids[p]}, {"password", passwords[p]}});
        answers += std::to_string(login.status) + login.body;
        for (int mode = 0; mode < 4; ++mode) {
            for (const char* reverse : {"0", "1"}) {
                for (const char* path : {RankingCalls::kOnlyRank, RankingCalls::kTop, RankingCalls::kAround}) {
                    HttpProbe::_tReply reply = calls.Post(path, {{"kvs", "YsjgtyuT"},
                                                                 {"uuid", uuids[p]},
                                                                 {"password", passwords[p]},
                                                                 {"mode", std::to_string(mode)},
                                                                 {"reverse", reverse}});
                    answers += std::to_string(reply.status) + reply.body;
                }
            }
        }
    }
    return answers;
}

TEST(StoreMigrationTest, ACopiedSqliteDatabaseAnswersExactlyAsBefore) {
    ASSERT_TRUE(PgTestDatabase::OnPostgres()) << "this test needs the PostgreSQL run";
    char pattern[] = "/tmp/treeline-migrate-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string file = folder + "/ranking.db";
    const std::string secret = folder + "/ranking.db.secret";
    // The two-argument constructor takes the path as given, so this instance uses SQLite even
    // though the run is on PostgreSQL.
    RankingServerProcess sqlite(file, secret);
    ASSERT_FALSE(sqlite.OnPostgres());
    ASSERT_TRUE(sqlite.Start()) << sqlite.Log();
    RankingCalls calls(sqlite.Port(), SubmitKey::Offset());
    // Players on every board, in both directions, with ties reached in turn and
    // names that need escaping.
    constexpr int kPlayers = 30;
    std::vector<std::string> uuids, passwords(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        uuids.push_back("copy-" + std::to_string(p));
        ASSERT_TRUE(calls.Register(uuids[p], p % 5 == 0 ? "b\\<&\u00e9" + std::to_string(p) : "n" + std::to_string(p),
                                   passwords[p]));
        for (int mode = 0; mode < 4; ++mode) {
            // Each player misses exactly one board: player 0 has nothing on mode 0, player 1
            // nothing on mode 3.
            if ((p + mode) % 4 == 0) continue;  // some hold nothing on a board
            // The operators apply from left to right, so the division by 3 comes last and makes
            // ties: on mode 0 players 1 and 23 both get 2, from 7 / 3 and 8 / 3. The highest
            // possible score is 16, or 33 on mode 3.
            long score = (p * 7 + mode * 3) % (mode == 3 ? 101 : 51) / 3;
            ASSERT_EQ(calls.Submit(uuids[p], passwords[p], mode, score, p % 2 == 0).status, 200);
        }
    }
    const std::string before = AllAnswers(calls, uuids, passwords);
    // The answers are taken while the service runs, and the service is stopped before the copy, so
    // nothing writes to the file while it is read.
    ASSERT_TRUE(sqlite.Stop()) << sqlite.Log();

    PgTestDatabase target;
    std::string error;
    ASSERT_TRUE(target.Create(error)) << error;
    std::string output;
    // The command goes through a shell, so the quotes keep characters such as & and ? in the URL
    // from being interpreted.
    const std::string migrate = std::string(TREELINE_RANKING_BINARY) + " migrate --from " + file + " --to '" +
                                target.Url() + "'";
    ASSERT_EQ(RunCommand(migrate, output), 0) << output;
    EXPECT_NE(output.find("result rows: equal"), std::string::npos) << output;
    // RunCommand joins standard error to the output, so this covers both streams.
    EXPECT_EQ(output.find(target.Url()), std::string::npos) << "the password of the URL was printed";
    // Copying again would mix two databases: refused, and nothing changes.
    EXPECT_EQ(RunCommand(migrate, output), 1) << output;
    EXPECT_NE(output.find("already holds"), std::string::npos) << output;

    // The secret is a file beside the database and the migrate command is not given it, so the new
    // instance is pointed at the source's own.
    RankingServerProcess copy(target.Url(), secret);
    ASSERT_TRUE(copy.Start()) << copy.Log();
    RankingCalls copied(copy.Port(), SubmitKey::Offset());
    EXPECT_EQ(AllAnswers(copied, uuids, passwords), before);
    EXPECT_EQ(copy.Log().find("did not match"), std::string::npos) << copy.Log();
    // New players and results go on from the copied ones.
    std::string newcomer;
    ASSERT_TRUE(copied.Register("copy-new", "New", newcomer));
    // The copied scores on mode 3 reach at most 33, so 100 must take the first place.
    HttpProbe::_tReply submit = copied.Submit("copy-new", newcomer, 3, 100);
    EXPECT_EQ(submit.status, 200);
    EXPECT_EQ(RankingCalls::Child(submit.body, "rank"), "1");
    EXPECT_TRUE(copy.Stop()) << copy.Log();
    std::string ignored;
    RunCommand("rm -rf " + folder, ignored);
}

}  // namespace
