// What operators rely on: the health check and the request log.

#include <chrono>
#include <regex>
#include <string>
#include <thread>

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
    // The time, port, bytes and us fields vary from run to run and are matched by shape alone;
    // method, path, status and outcome must match exactly. The closing newline keeps a
    // half-written line from passing.
    static const std::regex kLine(
        "time=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z peer=127\\.0\\.0\\.1:\\d+ method=POST "
        "path=/kestrin/login\\.php status=401 bytes=\\d+ us=\\d+ outcome=\"unknown account\"\n");
    // The line is written once the answer has gone out: it may come a moment after it.
    bool logged = false;
    // At most 200 waits of 10 ms, about two seconds, with the log fetched afresh each round; the
    // first match ends the loop.
    for (int wait = 0; wait < 200 && !logged; ++wait) {
        logged = std::regex_search(m_server.Log(), kLine);
        if (!logged) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(logged) << m_server.Log();
}

}  // namespace
