// Malformed and over-sized requests, methods, paths, content types and the
// connection handling of the HTTP layer.

#include <string>
#include <vector>

#include "RankingServerTest.h"

namespace {

using RankingInputTest = RankingServerTest;

// n escaped letters: 3n bytes on the wire, n decoded.
std::string Escaped(size_t n) {
    std::string out;
    // "%41" decodes to A, so Escaped(256) is 768 bytes as sent and 256 once decoded, which shows
    // which of the two lengths a limit is measured on.
    for (size_t i = 0; i < n; ++i) out += "%41";
    return out;
}

// The undamaged login is accepted first, so a 400 further down comes from the damage to the form
// and not from a wrong uuid or password.
TEST_F(RankingInputTest, MalformedFormBodiesAreRefused) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("form-player", "Form", password));
    const std::string good = "uuid=form-player&password=" + password;
    HttpProbe::_tReply accepted;
    ASSERT_TRUE(HttpProbe::Post(m_server.Port(), RankingCalls::kLogin, good, accepted));
    ASSERT_EQ(accepted.status, 200);
    struct Case {
        const char* what;
        std::string body;
    };
    // Each field ends in "&", so the string joins straight onto the good body: 17 + 2 = 19 fields.
    std::string seventeen;
    for (int i = 0; i < 17; ++i) seventeen += "f" + std::to_string(i) + "=1&";
    const std::vector<Case> cases = {
        {"bad escape", "uuid=form%zzplayer&password=" + password},
        {"escape cut short", good + "%4"},
        {"lone percent", good + "%"},
        {"pair without '='", "uuid&password=" + password},
        {"empty name", good + "&=x"},
        {"empty pair", "uuid=form-player&&password=" + password},
        {"trailing '&'", good + "&"},
        {"field sent twice", good + "&uuid=other"},
        {"field injected through an unencoded value", "uuid=form-player&password=" + password + "&uuid=x"},
        {"too many fields", seventeen + good},
        {"over-long value", good + "&extra=" + std::string(257, 'v')},
        {"over-long escaped value", good + "&extra=" + Escaped(257)},
        {"over-long name", good + "&" + std::string(33, 'n') + "=1"},
    };
    // The limits themselves are allowed.
    HttpProbe::_tReply atLimit;
    // The value is 768 bytes as sent and still passes, so the limit counts decoded characters. The
    // 200 also shows that a field the login does not use is ignored.
    ASSERT_TRUE(HttpProbe::Post(m_server.Port(), RankingCalls::kLogin,
                                good + "&" + std::string(32, 'n') + "=" + Escaped(256), atLimit));
    EXPECT_EQ(atLimit.status, 200);
    for (const Case& c : cases) {
        HttpProbe::_tReply reply;
        ASSERT_TRUE(HttpProbe::Post(m_server.Port(), RankingCalls::kLogin, c.body, reply)) << c.what;
        EXPECT_EQ(reply.status, 400) << c.what;
    }
}

TEST_F(RankingInputTest, EncodedValuesAreDecodedExactly) {
    RankingCalls calls = Calls();
    // "+" is a space, "%2B" a plus; lower- and upper-case escapes both decode.
    HttpProbe::_tReply reply;
    // The body is spelled out by hand to fix which escapes are sent: "+", a lower-case "%2b" and
    // an upper-case "%2F".
    ASSERT_TRUE(HttpProbe::Post(m_server.Port(), RankingCalls::kRegister, "uuid=enc-player&name=a+b%2bc%2Fd", reply));
    ASSERT_EQ(reply.status, 200);
    std::string password = RankingCalls::Child(reply.body, "power");
    HttpProbe::_tReply login = calls.Post(RankingCalls::kLogin, {{"uuid", "enc-player"}, {"password", password}});
    EXPECT_EQ(RankingCalls::Child(login.body, "name"), "a b+c/d");
    // An escaped uuid names the same account as the plain one.
    ASSERT_TRUE(HttpProbe::Post(m_server.Port(), RankingCalls::kLogin,
                                "uuid=%65nc-player&password=" + password, reply));
    // "%65" is e, so the uuid reads enc-player once decoded; a lookup made before decoding would
    // find no account.
    EXPECT_EQ(reply.status, 200);
}

TEST_F(RankingInputTest, MethodsPathsAndContentTypes) {
    const int port = m_server.Port();
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    // An empty type leaves the Content-Type header out. The length is computed from the body, so
    // the cases with a bad or missing length are written out by hand.
    auto post = [](const std::string& path, const std::string& type, const std::string& body) {
        std::string r = "POST " + path + " HTTP/1.1\r\nHost: x\r\n";
        if (!type.empty()) r += "Content-Type: " + type + "\r\n";
        return r + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    };
    // This account is not registered here, so 401 is the sign that a request passed the HTTP
    // checks and reached the login itself.
    const std::string body = "uuid=nobody-here&password=x";
    // The query string counts as part of the path, hence 404 for login.php?x=1. A POST without
    // Content-Length is taken as one with an empty body and gets as far as the login. The
    // oversized body is 27 + 5 + 5000 = 5032 bytes.
    const std::vector<Case> cases = {
        {"form type", post(RankingCalls::kLogin, "application/x-www-form-urlencoded", body), 401},
        {"form type with charset", post(RankingCalls::kLogin, "Application/X-WWW-Form-Urlencoded; charset=UTF-8", body), 401},
        {"no type", post(RankingCalls::kLogin, "", body), 401},
        {"JSON", post(RankingCalls::kLogin, "application/json", "{}"), 415},
        {"unknown path", post("/kestrin/other.php", "", body), 404},
        {"path with a query", post("/kestrin/login.php?x=1", "", body), 404},
        {"GET", "GET /kestrin/login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 405},
        {"no length and no body", "POST /kestrin/login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", 401},
        {"garbage request line", "HELLO\r\n\r\n", 400},
        {"bad header line", "POST /kestrin/login.php HTTP/1.1\r\nNo colon here\r\n\r\n", 400},
        {"bad length", "POST /kestrin/login.php HTTP/1.1\r\nContent-Length: x\r\n\r\n", 400},
        {"body over the limit", post(RankingCalls::kLogin, "", body + "&pad=" + std::string(5000, 'p')), 413},
        {"header over the limit", "POST /kestrin/login.php HTTP/1.1\r\nX-Big: " + std::string(9000, 'h') + "\r\n\r\n", 431},
    };
    for (const Case& c : cases) {
        HttpProbe::_tReply reply;
        ASSERT_TRUE(HttpProbe::Send(port, c.request, reply)) << c.what;
        EXPECT_EQ(reply.status, c.status) << c.what;
    }
}

TEST_F(RankingInputTest, KeptAliveConnectionsServeRequestsInTurn) {
    RankingCalls calls = Calls();
    std::string password;
    ASSERT_TRUE(calls.Register("alive-player", "Alive", password));
    const std::string body = "uuid=alive-player&password=" + password;
    // HTTP/1.1 keeps a connection open unless told otherwise, so this form leaves it open for the
    // next request; the last one asks for closing.
    std::string one = "POST /kestrin/login.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string last = "POST /kestrin/login.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\n\r\n" + body;
    HttpProbe::_tReply reply;
    // The three requests go out as one string, so the server must use Content-Length to find where
    // each body ends and keep the bytes after it for the next request. Dropping them would leave
    // fewer than three names.
    ASSERT_TRUE(HttpProbe::Send(m_server.Port(), one + one + last, reply));
    size_t answers = 0;
    for (size_t at = reply.raw.find("<name>Alive</name>"); at != std::string::npos;
         at = reply.raw.find("<name>Alive</name>", at + 1)) {
        ++answers;
    }
    EXPECT_EQ(answers, 3u);
}

TEST_F(RankingInputTest, ExpectContinueIsHonoured) {
    const std::string body = "uuid=nobody-here&password=x";
    std::string request = "POST /kestrin/login.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    HttpProbe::_tReply reply;
    ASSERT_TRUE(HttpProbe::Send(m_server.Port(), request, reply));
    // The status is that of the first answer, the interim 100. The final one follows in the same
    // raw bytes, since the body was sent along without waiting for the go-ahead.
    EXPECT_EQ(reply.status, 100);
    EXPECT_NE(reply.raw.find("HTTP/1.1 401"), std::string::npos);
}

}  // namespace
