// What survives a restart, what the database file alone gives away, and how the
// service starts.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RankingServerTest.h"

namespace {

using RankingRestartTest = RankingServerTest;

// A file that does not exist reads as an empty string, so the "-wal" file can be added whether or
// not it is there.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// sqlite3_open usually hands out a handle even when it fails, so the close runs on either outcome;
// closing a null handle does nothing. The file is created if absent, and sqlite3_exec runs several
// statements separated by semicolons.
bool ExecSql(const std::string& database, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(database.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST_F(RankingRestartTest, AccountsResultsAndRanksSurviveARestart) {
    // The passwords are declared outside the block because they come from the registration and are
    // needed again after the restart.
    std::string ann, ben;
    {
        RankingCalls calls = Calls();
        ASSERT_TRUE(calls.Register("restart-ann", "Ann", ann));
        ASSERT_TRUE(calls.Register("restart-ben", "Ben", ben));
        ASSERT_EQ(calls.Submit("restart-ann", ann, 3, 77).status, 200);
        ASSERT_EQ(calls.Submit("restart-ben", ben, 3, 88).status, 200);
    }
    ASSERT_TRUE(m_server.Stop()) << m_server.Log();
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    RankingCalls calls = Calls();
    HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", "restart-ann"}, {"password", ann}});
    EXPECT_EQ(RankingCalls::Child(login.body, "name"), "Ann");
    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "restart-ann", ann, 3);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "2");
    EXPECT_EQ(RankingCalls::Child(own.body, "score"), "77");
    // The counts go on from where they were: a third player lands behind both.
    std::string cid;
    ASSERT_TRUE(calls.Register("restart-cid", "Cid", cid));
    HttpProbe::_tReply third = calls.Submit("restart-cid", cid, 3, 50);
    // 50 is below 88 and 77, so both results from before the restart must be counted to give rank
    // 3.
    EXPECT_EQ(RankingCalls::Child(third.body, "rank"), "3");
    // And a later equal result still lists after the earlier one.
    ASSERT_EQ(calls.Submit("restart-cid", cid, 3, 88).status, 200);
    // Cid's 88 ties with Ben's, so both rank 1 and the order of submission decides the list. Ben's
    // result predates the restart, so that order has to be stored and continued; starting it over
    // could put Cid first.
    std::vector<RankingCalls::_tItem> top;
    ASSERT_TRUE(RankingCalls::Items(calls.Board(RankingCalls::kTop, "restart-cid", cid, 3).body, top));
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].name, "Ben");
    EXPECT_EQ(top[1].name, "Cid");
    EXPECT_EQ(top[1].rank, 1);
}

TEST_F(RankingRestartTest, AnAcceptedResultSurvivesACrashRightAfterItsAnswer) {
    std::string ann, ben;
    {
        RankingCalls calls = Calls();
        ASSERT_TRUE(calls.Register("crash-ann", "Ann", ann));
        ASSERT_TRUE(calls.Register("crash-ben", "Ben", ben));
        ASSERT_EQ(calls.Submit("crash-ben", ben, 1, 30).status, 200);
        ASSERT_EQ(calls.Submit("crash-ann", ann, 1, 20).status, 200);
        // Ann goes from 20 to 40, past Ben's 30. If this raise were lost in the crash, her score
        // would read 20 and the two ranks would be swapped.
        HttpProbe::_tReply raised = calls.Submit("crash-ann", ann, 1, 40);
        ASSERT_EQ(raised.status, 200);
        ASSERT_EQ(RankingCalls::Child(raised.body, "rank"), "1");
    }
    // No clean shutdown: what was answered must already be committed.
    m_server.Kill();
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    RankingCalls calls = Calls();
    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "crash-ann", ann, 1);
    EXPECT_EQ(RankingCalls::Child(own.body, "score"), "40");
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "1");
    own = calls.Board(RankingCalls::kOnlyRank, "crash-ben", ben, 1);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "2");
    // Counts that disagree with the results are rebuilt at the start, so correct ranks alone would
    // not prove that both were committed together. The log shows whether they had to be
    // reconciled.
    EXPECT_EQ(m_server.Log().find("did not match"), std::string::npos) << "counts and results disagreed on disk";
}

TEST(RankingPageSizeTest, ADatabaseMadeWithLargerPagesIsServedAsItIs) {
    RankingServerProcess server;
    if (server.OnPostgres()) GTEST_SKIP() << "pages of a SQLite file";
    // A database made before new ones got small pages.
    ASSERT_TRUE(ExecSql(server.Database(), "PRAGMA page_size=4096; PRAGMA journal_mode=WAL; CREATE TABLE t(x);"));
    ASSERT_TRUE(server.Start()) << server.Log();
    RankingCalls calls(server.Port(), SubmitKey::Offset());
    std::string password;
    ASSERT_TRUE(calls.Register("big-pages", "Big", password));
    ASSERT_EQ(calls.Submit("big-pages", password, 2, 12).status, 200);
    ASSERT_EQ(calls.Submit("big-pages", password, 2, 30).status, 200);
    HttpProbe::_tReply own = calls.Board(RankingCalls::kOnlyRank, "big-pages", password, 2);
    EXPECT_EQ(RankingCalls::Child(own.body, "score"), "30");
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "1");
    ASSERT_TRUE(server.Stop()) << server.Log();
    // The file is opened directly, after the server has stopped. Reading 4096 shows that serving
    // and writing to it did not convert it to another page size.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(server.Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4096);
    // The statement has to be finalized first, or sqlite3_close would refuse with SQLITE_BUSY and
    // leave the connection open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(RankingRestartTest, CountsEditedByHandAreRebuiltFromTheResults) {
    RankingCalls calls = Calls();
    std::string a, b;
    ASSERT_TRUE(calls.Register("count-a", "A", a));
    ASSERT_TRUE(calls.Register("count-b", "B", b));
    ASSERT_EQ(calls.Submit("count-a", a, 0, 10).status, 200);
    ASSERT_EQ(calls.Submit("count-b", b, 0, 20).status, 200);
    ASSERT_TRUE(m_server.Stop()) << m_server.Log();
    // The edited row is the one for count-b's score of 20, found on PostgreSQL by the negated
    // value in ord. If the next start took the 1000 as it is, count-a with 10 would rank 1001
    // instead of 2.
    ASSERT_TRUE(m_server.Exec(m_server.OnPostgres() ? "UPDATE result_counts SET players = 1000 WHERE ord = -20"
                                                    : "UPDATE result_counts SET players = 1000 WHERE score = 20"));
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    HttpProbe::_tReply own = Calls().Board(RankingCalls::kOnlyRank, "count-a", a, 0);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "2");
}

TEST_F(RankingRestartTest, TheDatabaseAloneRevealsNoPassword) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("secret-keeper", "Sec", password));
    ASSERT_EQ(calls.Submit("secret-keeper", password, 0, 1).status, 200);
    // With SQLite, recent pages may be in the "-wal" file and not yet in the main one, so both are
    // searched, once the server has stopped writing.
    ASSERT_TRUE(m_server.Stop()) << m_server.Log();
    // Every stored byte: the files, or what the tables hold (binary columns
    // with their printable bytes as they are).
    std::string bytes = m_server.OnPostgres()
                            ? m_server.Rows("SELECT uuid, name, encode(sealed, 'escape'), registered FROM players")
                            : FileBytes(m_server.Database()) + FileBytes(m_server.Database() + "-wal");
    ASSERT_NE(bytes.find("secret-keeper"), std::string::npos);  // the store is the one written
    EXPECT_EQ(bytes.find(password), std::string::npos);

    // A copy served with another secret cannot check the password.
    ASSERT_TRUE(m_server.Start({"--secret-file", m_server.Folder() + "/other.secret"})) << m_server.Log();
    EXPECT_NE(Calls().Post(RankingCalls::kLogin, {{"uuid", "secret-keeper"}, {"password", password}}).status, 200);
    ASSERT_TRUE(m_server.Stop()) << m_server.Log();
    ASSERT_TRUE(m_server.Start()) << m_server.Log();
    // With the usual secret back, the same password works again, so the failed login under the
    // other secret left the stored account intact.
    EXPECT_EQ(Calls().Post(RankingCalls::kLogin, {{"uuid", "secret-keeper"}, {"password", password}}).status, 200);
}

TEST(RankingStartTest, RefusesASecretFileOthersCanRead) {
    RankingServerProcess server;
    const std::string secret = server.Folder() + "/open.secret";
    {
        std::ofstream out(secret, std::ios::binary);
        out << std::string(32, 's');
    }
    ASSERT_TRUE(ExecSql(server.Folder() + "/probe.db", "SELECT 1"));  // the folder is writable
    // permissions() replaces the whole mode, leaving 0404: the owner can still read the secret, so
    // the refusal comes from the read bit for others.
    std::filesystem::permissions(secret, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
    EXPECT_FALSE(server.Start({"--secret-file", secret}));
    EXPECT_NE(server.Log().find("chmod 600"), std::string::npos) << server.Log();
}

// Sends bytes to [::1]:port and returns what comes back ("" when ::1 cannot be reached).
std::string ExchangeOverIpv6(int port, const std::string& bytes) {
    int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(static_cast<uint16_t>(port));
    address.sin6_addr = in6addr_loopback;
    // Reading goes on until the server closes, so the request needs "Connection: close"; otherwise
    // the call would sit out the 15 seconds of receive timeout after the answer. A short or failed
    // send gives "".
    timeval limit{15, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
        char buffer[4096];
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return answer;
}

// The refusal of a host name comes first, so it is checked even on machines where the rest is
// skipped for lack of IPv6.
TEST(RankingStartTest, ListensOnTheAddressGiven) {
    {
        RankingServerProcess server;
        EXPECT_FALSE(server.Start({"--listen", "localhost-by-name"}));
        EXPECT_NE(server.Log().find("not an IP address"), std::string::npos) << server.Log();
    }
    int probe = socket(AF_INET6, SOCK_STREAM, 0);
    sockaddr_in6 any{};
    // The port stays 0 from the zeroed struct, which lets the system pick a free one, so a port
    // already in use cannot make the bind fail.
    any.sin6_family = AF_INET6;
    any.sin6_addr = in6addr_loopback;
    bool haveIpv6 = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    if (probe >= 0) close(probe);
    if (!haveIpv6) GTEST_SKIP() << "no IPv6 loopback on this machine";

    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--listen", "::1"})) << server.Log();
    EXPECT_NE(server.Log().find("listening on [::1]:"), std::string::npos) << server.Log();
    const std::string body = "uuid=nobody-here&password=x";
    std::string answer = ExchangeOverIpv6(server.Port(), "POST /kestrin/login.php HTTP/1.1\r\nContent-Length: " +
                                                             std::to_string(body.size()) +
                                                             "\r\nConnection: close\r\n\r\n" + body);
    // "HTTP/1.1 401" is 12 characters long. The "" of a failed exchange compares unequal, so it
    // fails here too.
    EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 401"), 0) << answer;
    EXPECT_TRUE(server.Stop()) << server.Log();
}

}  // namespace
