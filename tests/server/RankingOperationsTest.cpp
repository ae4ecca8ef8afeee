// What operators rely on: the health check and the request log, which a stop
// of the service does not cut short.

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>

#include "HttpProbe.h"
#include "RankingServerTest.h"

namespace {

using RankingOperationsTest = RankingServerTest;

TEST_F(RankingOperationsTest, TheHealthCheckAnswersWhenTheStoreDoes) {
    struct Case {
        const char* request;
        int status;
        const char* header;  // a header the answer must carry
    };
    // A 405 must name in Allow the method the path does accept, so the two refusals mirror each
    // other: POST on the health path, GET on the login.
    const Case cases[] = {
        {"GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 200, "Content-Type: text/plain"},
        {"POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 405, "Allow: GET"},
        {"GET /kestrin/login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405, "Allow: POST"},
    };
    for (const Case& c : cases) {
        HttpProbe::_tReply reply;
        ASSERT_TRUE(HttpProbe::Send(m_server.Port(), c.request, reply)) << c.request;
        EXPECT_EQ(reply.status, c.status) << c.request;
        EXPECT_NE(reply.raw.find(c.header), std::string::npos) << reply.raw;
        if (c.status == 200) {
            EXPECT_EQ(reply.body, "ok\n");
        }
    }
}

TEST_F(RankingOperationsTest, EachRequestIsLoggedAsFieldsWithItsTime) {
    RankingCalls calls = Calls();
    ASSERT_EQ(calls.Post(RankingCalls::kLogin, {{"uuid", "nobody-known"}, {"password", "pw"}}).status, 401);
    // The line is written once the answer has gone out: it may come a moment after it.
    EXPECT_TRUE(m_server.WaitForLog(
        "time=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z peer=127\\.0\\.0\\.1:\\d+ method=POST "
        "path=/kestrin/login\\.php status=401 bytes=\\d+ us=\\d+ outcome=\"unknown account\"\n"))
        << m_server.Log();
}

TEST(RankingStopTest, AnAnswerBeingSentWhenTheServiceStopsIsFinishedAndLogged) {
    RankingServerProcess server;
    // A file far larger than the sockets buffer: its answer is still being
    // written while the client reads slowly.
    const std::string web = server.Folder() + "/web";
    ASSERT_EQ(::mkdir(web.c_str(), 0700), 0);
    constexpr size_t kBytes = 40u << 20;
    {
        std::ofstream big(web + "/big.data", std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (size_t written = 0; written < kBytes; written += block.size()) big << block;
        ASSERT_TRUE(big.good());
    }
    ASSERT_TRUE(server.Start({"--web-root", web})) << server.Log();
    const int fd = HttpProbe::Connect(server.Port());
    ASSERT_GE(fd, 0);
    const std::string request = "GET /big.data HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string received;
    char buffer[65536];
    while (received.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        ASSERT_GT(n, 0) << "no answer";
        received.append(buffer, static_cast<size_t>(n));
    }
    ASSERT_EQ(received.compare(0, 15, "HTTP/1.1 200 OK"), 0) << received.substr(0, 200);
    const size_t body = received.find("\r\n\r\n") + 4;

    // The stop begins while most of the answer has yet to go out.
    server.Terminate();
    ASSERT_TRUE(server.WaitForLog("treeline-ranking: stopping\n")) << server.Log();
    size_t bytes = received.size() - body;
    ASSERT_LT(bytes, kBytes / 2);
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) bytes += static_cast<size_t>(n);
    close(fd);
    EXPECT_EQ(bytes, kBytes) << "the answer was cut off by the stop";
    ASSERT_TRUE(server.Stop()) << server.Log();
    const std::string log = server.Log();
    const size_t line = log.find("path=/big.data status=200 bytes=" + std::to_string(kBytes) + " ");
    EXPECT_NE(line, std::string::npos) << "the answer's line was lost:\n" << log;
    EXPECT_LT(line, log.find("treeline-ranking: stopped\n")) << log;
}

}  // namespace
