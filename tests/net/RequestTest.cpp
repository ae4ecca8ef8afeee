// How requests are written: form encoding, the service address, the request log line.
#include <gtest/gtest.h>

#include <string>

#include "NetTestEnvironment.h"
#include "TrindleNetInterfaceEngine.h"
#include "engine/Services.h"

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

TEST(ClientServiceAddress, AcceptsHttpsAnywhereAndPlainHttpOnlyOnThisMachine) {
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
        {"http://rank.example.org", false, ""},
        {"http://127.0.0.1.example.org", false, ""},
        {"http://10.0.0.1:8787", false, ""},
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
