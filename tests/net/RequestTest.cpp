// How requests are written: form encoding, the service address, the request log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "NetTestEnvironment.h"
#include "TrindleNetInterfaceEngine.h"
#include "engine/services/Services.h"

namespace {

TEST(ClientFormEncoding, EscapesEverythingButTheUnreservedCharacters) {
    struct Case {
        std::string text;
        std::string encoded;
    } cases[] = {
        {"", ""},
        {"abcXYZ019-._*", "abcXYZ019-._*"},
        {"a&uuid=x", "a%26uuid%3Dx"},
        {"1+1=2", "1%2B1%3D2"},
        {"100%", "100%25"},
        {"two words", "two+words"},
        {"\xE3\x81\x82", "%E3%81%82"},
        {"/?#[]@!$'(),;", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2C%3B"},
        {std::string("nul\0byte", 8), "nul%00byte"},
        {"\r\n\t", "%0D%0A%09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrindleNetInterfaceEngine::EncodeFormValue(c.text), c.encoded) << c.text;
}

TEST(ClientServiceAddress, AcceptsHttpsAnywhereAndPlainHttpOnlyOnThisMachineOrAPrivateNetwork) {
    struct Case {
        std::string url;
        bool accepted;
        std::string stored;
    } cases[] = {
        {"https://rank.example.org", true, "https://rank.example.org"},
        {"https://rank.example.org/base/", true, "https://rank.example.org/base"},
        {"http://127.0.0.1:8787", true, "http://127.0.0.1:8787"},
        {"http://127.1.2.3", true, "http://127.1.2.3"},
        {"http://localhost:9000/", true, "http://localhost:9000"},
        {"http://[::1]:8080", true, "http://[::1]:8080"},
        // Private networks: a service run on the owner's own LAN.
        {"http://10.0.0.1:8787", true, "http://10.0.0.1:8787"},
        {"http://172.16.0.5", true, "http://172.16.0.5"},
        {"http://172.31.255.255:80/", true, "http://172.31.255.255:80"},
        {"http://192.168.1.20:8787/base", true, "http://192.168.1.20:8787/base"},
        {"http://[fd12:3456::1]:8787", true, "http://[fd12:3456::1]:8787"},
        {"http://[FC00::1]", true, "http://[FC00::1]"},
        // Public or unknown hosts.
        {"http://rank.example.org", false, ""},
        {"http://127.0.0.1.example.org", false, ""},
        {"http://192.168.0.1.example.org", false, ""},
        {"http://172.15.0.1", false, ""},
        {"http://172.32.0.1", false, ""},
        {"http://192.169.0.1", false, ""},
        {"http://11.0.0.1", false, ""},
        {"http://8.8.8.8:80", false, ""},
        {"http://[2001:db8::1]", false, ""},
        {"http://[fe80::1]", false, ""},
        {"http://[fd::1]", false, ""},  // the group 00fd, not fd00
        {"http://myhost.local:8787", false, ""},
        // Short or octal-looking forms some resolvers read as other addresses.
        {"http://192.168", false, ""},
        {"http://10.1", false, ""},
        {"http://010.0.0.1", false, ""},
        {"http://10.0.0.256", false, ""},
        // A user part: the host is what follows the '@'.
        {"http://localhost:80@rank.example.org", false, ""},
        {"http://127.0.0.1:8787@rank.example.org/", false, ""},
        {"http://10.0.0.1@rank.example.org", false, ""},
        {"http://[::1]@rank.example.org", false, ""},
        {"http://rank.example.org#@127.0.0.1", false, ""},
        {"http://rank.example.org?@127.0.0.1", false, ""},
        // Malformed ports and brackets.
        {"http://127.0.0.1:", false, ""},
        {"http://127.0.0.1:80x", false, ""},
        {"http://[::1", false, ""},
        {"http://[::1]x", false, ""},
        {"ftp://127.0.0.1", false, ""},
        {"https://", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        TrindleNetInterfaceEngine engine;
        const std::string previous = engine.GetBaseUrl();
        EXPECT_EQ(engine.SetBaseUrl(c.url), c.accepted) << c.url;
        EXPECT_EQ(engine.GetBaseUrl(), c.accepted ? c.stored : previous) << c.url;
    }
}

TEST(ClientServiceAddress, DefaultsToTheBuildSetting) {
    TrindleNetInterfaceEngine engine;
    std::string expected = TREELINE_RANKING_URL;
    while (!expected.empty() && expected.back() == '/') expected.pop_back();
    EXPECT_EQ(engine.GetBaseUrl(), expected);
}

TEST(ClientRequestLog, MasksThePasswordAndSendsFormData) {
    NetTestEnvironment env;
    TrindleNetInterfaceEngine engine;
    engine::HttpRequest request =
        engine.CreateRequest("http://127.0.0.1:1/kestrin/login.php", "uuid=u1&password=hunter2&mode=0");
    EXPECT_EQ(request.url, "http://127.0.0.1:1/kestrin/login.php");
    EXPECT_EQ(request.body, "uuid=u1&password=hunter2&mode=0");
    ASSERT_EQ(request.headers.size(), 1u);
    EXPECT_EQ(request.headers[0].first, "Content-Type");
    EXPECT_EQ(request.headers[0].second, "application/x-www-form-urlencoded");
    std::vector<std::string> lines = env.LinesWith("Request URL : ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Request URL : http://127.0.0.1:1/kestrin/login.php field: uuid=u1&password=********&mode=0)");
    EXPECT_FALSE(env.Logged("hunter2"));
}

// The request line of every operation: path (the lists: our verified lists, the
// plain ones only after a 404 to those), fields in order, values encoded,
// the password masked. Without an HTTP client nothing is queued, but the request
// is built and logged all the same.
TEST(ClientRequestLog, EveryOperationWritesItsFieldsInOrder) {
    NetTestEnvironment env;
    engine::HttpClient* previous = engine::services().http;
    engine::services().http = nullptr;
    TrindleNetInterfaceEngine engine;
    ASSERT_TRUE(engine.SetBaseUrl("http://127.0.0.1:1/"));
    enum Op { kLogin, kRegister, kTop, kMine, kSubmit, kOwn };
    struct Case {
        Op op;
        std::string uuid;
        std::string password;
        std::string nameOrKey;
        int64_t score;
        int64_t kind;
        bool reverse;
        std::string line;
    } cases[] = {
        {kLogin, "u&1", "p=w", "", 0, 0, false, "/kestrin/login.php field: uuid=u%261&password=********)"},
        {kRegister, "u&1", "", "a&b c", 0, 0, false, "/kestrin/register.php field: uuid=u%261&name=a%26b+c)"},
        {kTop, "u1", "pw", "", 0, 2, true,
         "/treeline/kvs_top100_verified.php field: kvs=YsjgtyuT&uuid=u1&password=********&mode=2&reverse=1)"},
        {kTop, "u1", "pw", "", 0, 0, false,
         "/treeline/kvs_top100_verified.php field: kvs=YsjgtyuT&uuid=u1&password=********&mode=0)"},
        {kTop, "u1", "", "", 0, 1, true, "/treeline/kvs_top100_verified.php field: kvs=YsjgtyuT&mode=1&reverse=1)"},
        {kTop, "", "pw", "", 0, 3, false, "/treeline/kvs_top100_verified.php field: kvs=YsjgtyuT&mode=3)"},
        {kMine, "u+1", "pw", "", 0, 3, true,
         "/treeline/kvs_my_top100_verified.php field: kvs=YsjgtyuT&uuid=u%2B1&password=********&mode=3&reverse=1)"},
        {kMine, "u1", "pw", "", 0, 1, false,
         "/treeline/kvs_my_top100_verified.php field: kvs=YsjgtyuT&uuid=u1&password=********&mode=1)"},
        {kSubmit, "u1", "pw", "ab+cd%", 42, 3, true,
         "/kestrin/kvs_score_2_2.php field: "
         "kvs=YsjgtyuT&uuid=u1&password=********&score=42&mode=3&point=ab%2Bcd%25&reverse=1)"},
        {kSubmit, "u1", "pw", "k", 9000000000, 0, false,
         "/kestrin/kvs_score_2_2.php field: "
         "kvs=YsjgtyuT&uuid=u1&password=********&score=9000000000&mode=0&point=k)"},
        {kOwn, "u1", "pw", "", 0, 2, true,
         "/kestrin/kvs_onlyrank_2_2.php field: kvs=YsjgtyuT&uuid=u1&password=********&mode=2&reverse=1)"},
        {kOwn, "u1", "pw", "", 0, 0, false,
         "/kestrin/kvs_onlyrank_2_2.php field: kvs=YsjgtyuT&uuid=u1&password=********&mode=0)"},
    };
    for (const Case& c : cases) {
        env.ClearLog();
        TrindleNetInterface::_loginInfo login;
        TrindleNetInterface::_registerInfo reg;
        TrindleNetInterface::_rankingInfo list;
        TrindleNetInterface::_scoreInfo submit;
        TrindleNetInterface::_onlyRankInfo own;
        login.uuid = reg.uuid = list.uuid = submit.uuid = own.uuid = c.uuid;
        login.password = list.password = submit.password = own.password = c.password;
        reg.name = c.nameOrKey;
        submit.key = c.nameOrKey;
        submit.score = c.score;
        list.kind = submit.kind = own.kind = c.kind;
        list.reverse = submit.reverse = own.reverse = c.reverse;
        switch (c.op) {
            case kLogin:
                EXPECT_FALSE(engine.Login(login));
                break;
            case kRegister:
                EXPECT_FALSE(engine.Register(reg));
                break;
            case kTop:
                EXPECT_FALSE(engine.Ranking(list));
                break;
            case kMine:
                EXPECT_FALSE(engine.MyRanking(list));
                break;
            case kSubmit:
                EXPECT_FALSE(engine.SubmitScore(submit));
                break;
            case kOwn:
                EXPECT_FALSE(engine.OnlyRank(own));
                break;
        }
        std::vector<std::string> lines = env.LinesWith("Request URL : ");
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0], "Request URL : http://127.0.0.1:1" + c.line);
    }
    engine::services().http = previous;
}

TEST(ClientRequestLog, WithoutAnHttpClientNothingIsQueued) {
    NetTestEnvironment env;
    engine::HttpClient* previous = engine::services().http;
    engine::services().http = nullptr;
    TrindleNetInterfaceEngine engine;
    TrindleNetInterface::_loginInfo info;
    info.uuid = "u";
    info.password = "p";
    EXPECT_FALSE(engine.Login(info));
    engine::services().http = previous;
}

}  // namespace
