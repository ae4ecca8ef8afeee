// Clients that trickle their requests must neither hold up other clients nor
// keep their connections beyond the read time-out.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RankingCalls.h"
#include "RankingServerProcess.h"
#include "SubmitKey.h"
#include "gtest/gtest.h"

namespace {

constexpr int kSlowClients = 100;
constexpr int kReadTimeoutSeconds = 3;

// True when the server has closed fd (end of stream or a reset).
bool ClosedByServer(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    char buffer[512];
    ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    return n <= 0 || std::string(buffer, static_cast<size_t>(n)).find("HTTP/1.1") != std::string::npos;
}

TEST(RankingSlowClientTest, TricklingClientsDoNotHoldUpOthersAndAreCutOff) {
    RankingServerProcess server;
    // Two worker threads for a hundred slow clients: only asynchronous reads cope.
    ASSERT_TRUE(server.Start({"--read-timeout", std::to_string(kReadTimeoutSeconds), "--threads", "2"}))
        << server.Log();
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        int fd = HttpProbe::Connect(server.Port());
        ASSERT_GE(fd, 0);
        std::string start = "POST /kestrin/login.php HTTP/1.1\r\n";
        ASSERT_EQ(send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
        slow.push_back(fd);
    }
    std::vector<bool> closed(slow.size(), false);
    auto trickle = [&](int line) {
        for (size_t i = 0; i < slow.size(); ++i) {
            if (closed[i]) continue;
            if (ClosedByServer(slow[i])) {
                closed[i] = true;
                continue;
            }
            std::string header = "X-Slow-" + std::to_string(line) + ": still typing\r\n";
            if (send(slow[i], header.data(), header.size(), MSG_NOSIGNAL) < 0) closed[i] = true;
        }
    };
    trickle(0);

    // An ordinary client meanwhile is answered (the probe gives up after its own
    // 15 s, far beyond the service's read time-out).
    RankingCalls calls(server.Port(), SubmitKey::Offset());
    std::string password;
    EXPECT_TRUE(calls.Register("ordinary-client", "Plain", password));
    EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "ordinary-client"}, {"password", password}}).status, 200);
    EXPECT_EQ(calls.Submit("ordinary-client", password, 0, 9).status, 200);

    // Keep trickling one header line a second; the service must cut every slow
    // client off once its whole-request deadline has passed, however often it sends.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kReadTimeoutSeconds + 30);
    int line = 1;
    size_t open = slow.size();
    while (open > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        trickle(line++);
        open = 0;
        for (bool c : closed) open += c ? 0 : 1;
    }
    EXPECT_EQ(open, 0u) << "slow connections still open after " << line << " header lines";
    for (int fd : slow) close(fd);
    EXPECT_TRUE(server.WaitForLog(" status=408 ")) << server.Log();
    EXPECT_TRUE(server.Stop()) << server.Log();
}

}  // namespace

namespace {

// Five connections that never finish their request fill the server; a sixth
// is not refused for them: the one that waited longest is closed to make room.
TEST(RankingConnectionLimitTest, ConnectionsBeyondTheLimitTakeTheRoomOfThoseHoldingNoRequest) {
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--max-connections", "5", "--reserved-connections", "0"})) << server.Log();
    std::vector<int> idle;
    for (int i = 0; i < 5; ++i) idle.push_back(HttpProbe::Connect(server.Port()));
    for (int fd : idle) {
        ASSERT_GE(fd, 0);
        std::string start = "POST /kestrin/login.php HTTP/1.1\r\n";
        send(fd, start.data(), start.size(), MSG_NOSIGNAL);
    }
    RankingCalls calls(server.Port(), SubmitKey::Offset());
    HttpProbe::_tReply served;
    HttpProbe::Post(server.Port(), RankingCalls::kLogin, "uuid=a&password=b", served);
    EXPECT_EQ(served.status, 401) << "a sixth connection is served";
    EXPECT_EQ(served.body, "unknown account\n");
    // The first idle connection made room (the server closed it); the others are open.
    pollfd first{idle[0], POLLIN, 0};
    ASSERT_EQ(poll(&first, 1, 10000), 1);
    char byte;
    EXPECT_LE(recv(idle[0], &byte, 1, MSG_DONTWAIT), 0);
    for (int fd : idle) close(fd);
    // Once the idle ones are gone, requests are answered as ever.
    EXPECT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "nobody-here"}, {"password", "x"}}).status, 401);
    // Once stopped, the whole log has been read.
    ASSERT_TRUE(server.Stop()) << server.Log();
    EXPECT_NE(server.Log().find("connection closed to make room"), std::string::npos) << server.Log();
}

}  // namespace
