// One host must not starve the others: its connections beyond a cap are turned
// away, requests whose head does not come in time are cut off, and its
// registrations are limited in rate; meanwhile other hosts (other loopback
// addresses) are served, and each refusing is logged once per address.

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "RankingCalls.h"
#include "RankingServerProcess.h"
#include "SubmitKey.h"
#include "gtest/gtest.h"

namespace {

const char* const kFlooder = "127.0.0.2";
const char* const kNeighbour = "127.0.0.3";

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool SendText(int fd, const std::string& text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Waits up to `seconds` for the server to close fd (end of stream or reset);
// what it sends before is appended to received.
bool ClosedWithin(int fd, int seconds, std::string* received = nullptr) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < giveUp) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char buffer[1024];
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) return true;
        if (received) received->append(buffer, static_cast<size_t>(n));
    }
    return false;
}

// Reads one whole answer (headers and Content-Length body) from a kept-alive connection.
bool ReadAnswer(int fd, std::string& answer) {
    answer.clear();
    char buffer[1024];
    for (;;) {
        size_t head = answer.find("\r\n\r\n");
        if (head != std::string::npos) {
            size_t field = answer.find("Content-Length: ");
            size_t length = field < head ? std::stoul(answer.substr(field + 16)) : 0;
            if (answer.size() >= head + 4 + length) return true;
        }
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        answer.append(buffer, static_cast<size_t>(n));
    }
}

std::string LoginRequest(const std::string& connection) {
    const std::string body = "uuid=nobody-here&password=x";
    return "POST /kestrin/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\nConnection: " + connection + "\r\n\r\n" + body;
}

TEST(RankingFloodTest, ConnectionsOfOneAddressBeyondItsCapAreRefusedWhileOthersAreServed) {
    constexpr int kCap = 8;
    constexpr int kExtra = 30;
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--connections-per-address", std::to_string(kCap), "--max-connections", "64"}))
        << server.Log();
    // The flooder holds its cap with requests it never finishes...
    std::vector<int> held;
    for (int i = 0; i < kCap; ++i) {
        int fd = HttpProbe::Connect(server.Port(), kFlooder);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendText(fd, "POST /kestrin/login.php HTTP/1.1\r\n"));
        held.push_back(fd);
    }
    // ... and every further connection of it is answered 429 and closed.
    for (int i = 0; i < kExtra; ++i) {
        HttpProbe::_tReply reply;
        ASSERT_TRUE(HttpProbe::Post(server.Port(), RankingCalls::kLogin, "uuid=a&password=b", reply,
                                    "application/x-www-form-urlencoded", kFlooder))
            << "connection " << i;
        EXPECT_EQ(reply.status, 429) << "connection " << i;
        EXPECT_EQ(reply.body, "too many connections from this address\n");
        EXPECT_NE(reply.raw.find("Retry-After: "), std::string::npos);
    }
    // Another host is served as usual all the while.
    RankingCalls neighbour(server.Port(), SubmitKey::Offset(), kNeighbour);
    std::string password;
    ASSERT_TRUE(neighbour.Register("neighbour", "Next", password));
    EXPECT_EQ(neighbour.Post(RankingCalls::kLogin, {{"uuid", "neighbour"}, {"password", password}}).status, 200);
    EXPECT_EQ(neighbour.Submit("neighbour", password, 0, 12).status, 200);

    // Once its connections are gone the flooder is served again.
    for (int fd : held) close(fd);
    // (The service sees the closes in its own time: asked until it answers, a minute at most.)
    int status = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (status != 401 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        HttpProbe::_tReply reply;
        HttpProbe::Post(server.Port(), RankingCalls::kLogin, "uuid=nobody&password=x", reply,
                        "application/x-www-form-urlencoded", kFlooder);
        status = reply.status;
    }
    EXPECT_EQ(status, 401);

    // One line tells of the refusing and, once the address's connections have
    // closed, one more of how many were refused; the neighbour never appears in either.
    ASSERT_TRUE(server.Stop()) << server.Log();
    const std::string log = server.Log();
    EXPECT_EQ(Count(log, "too many connections from this address"), 1u) << log;
    EXPECT_EQ(Count(log, " status=429 "), 2u) << log;
    EXPECT_NE(log.find("connections refused from this address: " + std::to_string(kExtra) + " in all"),
              std::string::npos)
        << log;
    EXPECT_EQ(Count(log, std::string(kNeighbour) + ":"), 3u) << "the neighbour's three requests only";
}

// A connection whose request head is complete: it sent the head asking to
// continue and got the server's "100 Continue", and it has not sent its body.
int HoldingARequest(int port, const char* from) {
    int fd = HttpProbe::Connect(port, from);
    if (fd < 0) return -1;
    const std::string head =
        "POST /kestrin/login.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 27\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n";
    std::string answer;
    char buffer[256];
    bool sent = SendText(fd, head);
    while (sent && answer.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    if (answer.compare(0, 12, "HTTP/1.1 100") != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The rest of HoldingARequest's request; its answer's status line.
std::string FinishRequest(int fd) {
    std::string answer;
    if (!SendText(fd, "uuid=nobody-here&password=x")) return "";
    ClosedWithin(fd, 10, &answer);
    return answer.substr(0, answer.find("\r\n"));
}

// The server's cap, 6 connections with 2 of them kept for requests: a connection
// that holds no request is closed to admit a new one, from the address with the
// most such connections (not the one that came first), while connections whose
// request head is complete stay; only when every connection holds a request is
// a new one refused.
TEST(RankingFloodTest, AtTheCapAConnectionHoldingNoRequestMakesRoom) {
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--max-connections", "6", "--reserved-connections", "2"})) << server.Log();
    const int port = server.Port();
    int holding = HoldingARequest(port, kNeighbour);
    ASSERT_GE(holding, 0);
    // Four connections that send nothing: first one of 127.0.0.4, then three of
    // the flooder. They hold all four slots connections without a request may.
    int early = HttpProbe::Connect(port, "127.0.0.4");
    ASSERT_GE(early, 0);
    std::vector<int> flooding;
    for (int i = 0; i < 3; ++i) {
        flooding.push_back(HttpProbe::Connect(port, kFlooder));
        ASSERT_GE(flooding.back(), 0);
    }
    // A new host is served (the connections above were accepted before it, in order)...
    HttpProbe::_tReply reply;
    ASSERT_TRUE(HttpProbe::Post(port, RankingCalls::kLogin, "uuid=nobody&password=x", reply,
                                "application/x-www-form-urlencoded", "127.0.0.5"));
    EXPECT_EQ(reply.status, 401);
    // ... for the flooder's first connection, closed to make room.
    EXPECT_TRUE(ClosedWithin(flooding[0], 10));
    // The others, and the one holding a request, are served.
    for (int fd : {early, flooding[1], flooding[2]}) {
        std::string answer;
        ASSERT_TRUE(SendText(fd, LoginRequest("close")));
        ASSERT_TRUE(ReadAnswer(fd, answer));
        EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 401"), 0) << answer;
    }
    EXPECT_EQ(FinishRequest(holding), "HTTP/1.1 401 Unauthorized");
    for (int fd : flooding) close(fd);
    close(early);
    close(holding);

    // Six connections that each hold a request: a seventh is refused.
    std::vector<int> full;
    for (int i = 0; i < 6; ++i) {
        full.push_back(HoldingARequest(port, i % 2 ? kFlooder : kNeighbour));
        ASSERT_GE(full.back(), 0) << i;
    }
    ASSERT_TRUE(HttpProbe::Post(port, RankingCalls::kLogin, "uuid=nobody&password=x", reply,
                                "application/x-www-form-urlencoded", "127.0.0.5"));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body, "too many connections\n");
    for (int fd : full) EXPECT_EQ(FinishRequest(fd), "HTTP/1.1 401 Unauthorized");
    for (int fd : full) close(fd);
    ASSERT_TRUE(server.Stop()) << server.Log();
    // Said once at first (answered connections lingering at the end may make room again).
    EXPECT_GE(Count(server.Log(), "connection closed to make room"), 1u) << server.Log();
}

// A body must come at the least rate: one that stops is cut off long before the
// whole request's deadline.
TEST(RankingFloodTest, ARequestBodyMustArriveAtTheLeastRate) {
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--min-rate", "100", "--read-timeout", "60"})) << server.Log();
    int fd = HoldingARequest(server.Port(), kFlooder);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendText(fd, "uuid="));
    // 27 bytes at 100 a second and a second's grace: cut off after 1.27 s.
    EXPECT_TRUE(ClosedWithin(fd, 20));
    close(fd);
    ASSERT_TRUE(server.Stop()) << server.Log();
    EXPECT_NE(server.Log().find(" status=408 "), std::string::npos) << server.Log();
}

TEST(RankingFloodTest, ARequestHeadMustArriveInTimeButAKeptAliveConnectionMayWaitLonger) {
    constexpr int kHeadSeconds = 1;
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--head-timeout", std::to_string(kHeadSeconds), "--read-timeout", "30"}))
        << server.Log();
    // Silent, and trickling: both are cut off at the head deadline, long before
    // the 30 s the whole request could otherwise take.
    int silent = HttpProbe::Connect(server.Port(), kFlooder);
    int trickling = HttpProbe::Connect(server.Port(), kFlooder);
    ASSERT_GE(silent, 0);
    ASSERT_GE(trickling, 0);
    ASSERT_TRUE(SendText(trickling, "POST /kestrin/login.php HTTP/1.1\r\n"));
    std::thread trickle([trickling] {
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (!SendText(trickling, "X-Slow-" + std::to_string(i) + ": typing\r\n")) return;
        }
    });
    EXPECT_TRUE(ClosedWithin(silent, 10));
    EXPECT_TRUE(ClosedWithin(trickling, 10));
    trickle.join();
    close(silent);
    close(trickling);
    EXPECT_TRUE(server.WaitForLog(" status=408 ")) << server.Log();

    // A kept-alive connection idle for longer than the head deadline still has
    // its next request answered.
    int kept = HttpProbe::Connect(server.Port(), kNeighbour);
    ASSERT_GE(kept, 0);
    std::string answer;
    ASSERT_TRUE(SendText(kept, LoginRequest("keep-alive")));
    ASSERT_TRUE(ReadAnswer(kept, answer));
    EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 401"), 0) << answer;
    std::this_thread::sleep_for(std::chrono::seconds(kHeadSeconds * 2));
    ASSERT_TRUE(SendText(kept, LoginRequest("close")));
    ASSERT_TRUE(ReadAnswer(kept, answer));
    EXPECT_EQ(answer.compare(0, 12, "HTTP/1.1 401"), 0) << answer;
    close(kept);
    ASSERT_TRUE(server.Stop()) << server.Log();
    EXPECT_NE(server.Log().find(" status=408 "), std::string::npos);
}

TEST(RankingFloodTest, ARequestIsTimedFromTheStartOfItsRead) {
    RankingServerProcess server;
    // Deadlines far beyond the pause, however slowly this machine runs.
    ASSERT_TRUE(server.Start({"--head-timeout", "60", "--read-timeout", "60"})) << server.Log();
    int fd = HttpProbe::Connect(server.Port(), kNeighbour);
    ASSERT_GE(fd, 0);
    const std::string request = LoginRequest("close");
    const size_t half = request.find("\r\n") + 2;
    ASSERT_TRUE(SendText(fd, request.substr(0, half)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(SendText(fd, request.substr(half)));
    std::string answer;
    ASSERT_TRUE(ReadAnswer(fd, answer));
    close(fd);
    // The line is written once the answer has gone out, a moment after the client has it.
    const std::string line = "path=/kestrin/login.php status=401 bytes=[0-9]+ us=([0-9]+)";
    ASSERT_TRUE(server.WaitForLog(line)) << server.Log();
    ASSERT_TRUE(server.Stop()) << server.Log();
    std::smatch match;
    const std::string log = server.Log();
    ASSERT_TRUE(std::regex_search(log, match, std::regex(line))) << log;
    // Most of the pause counts (not all: the service may take up the new
    // connection a moment after its first bytes came); before, none of it did.
    EXPECT_GE(std::stoll(match[1].str()), 1000000) << "the time the request took to arrive counts";
}

TEST(RankingFloodTest, RegistrationsOfOneAddressAreLimitedInRate) {
    constexpr int kPerMinute = 3;
    RankingServerProcess server;
    ASSERT_TRUE(server.Start({"--registrations-per-minute", std::to_string(kPerMinute)})) << server.Log();
    RankingCalls flooder(server.Port(), SubmitKey::Offset(), kFlooder);
    for (int i = 0; i < kPerMinute + 5; ++i) {
        const std::string uuid = "flood-" + std::to_string(i);
        HttpProbe::_tReply reply = flooder.Post(RankingCalls::kRegister, {{"uuid", uuid}, {"name", "F"}});
        if (i < kPerMinute) {
            EXPECT_EQ(reply.status, 200) << i;
            continue;
        }
        EXPECT_EQ(reply.status, 429) << i;
        EXPECT_NE(reply.raw.find("Retry-After: "), std::string::npos) << i;
        // Nothing was made for it.
        EXPECT_EQ(flooder.Post(RankingCalls::kLogin, {{"uuid", uuid}, {"password", "x"}}).status, 401) << i;
    }
    // Another address registers as usual.
    RankingCalls neighbour(server.Port(), SubmitKey::Offset(), kNeighbour);
    std::string password;
    EXPECT_TRUE(neighbour.Register("rate-neighbour", "Next", password));
    // The flooder's refusals take one log line (the whole log has been read once the service stopped).
    ASSERT_TRUE(server.Stop()) << server.Log();
    EXPECT_EQ(Count(server.Log(), "too many registrations from this address"), 1u) << server.Log();
}

}  // namespace
