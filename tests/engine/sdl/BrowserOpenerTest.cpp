// Opening pages in the browser: which URLs pass, and that the URL reaches the
// program as one untouched argument with no shell in between.

#include "engine/sdl/BrowserOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingOpener.h"
#include "engine/headless/HeadlessBrowser.h"

namespace {

using engine::sdl::BrowserOpener;

// One URL and whether it may be opened. Both the desktop rule and the headless browser are tested
// against the same table, so they cannot drift apart unnoticed.
struct UrlCase {
    std::string url;
    bool ok;
};

// The accepted rows show that the scheme's case does not matter and that shell characters pass.
// The refused ones cover other schemes, a missing host before a path, query or fragment, spaces
// and control characters anywhere, a leading dash that a program could read as an option, and
// excessive length.
const std::vector<UrlCase>& urlCases() {
    static const std::vector<UrlCase> cases = {
        {"https://treeline.invalid/privacy", true},
        {"http://127.0.0.1:8787/a?b=c&d=e#f", true},
        {"HTTPS://Example.com", true},
        {"http://example.invalid", true},
        {"HTTPS://example.invalid/page?x=1&y=2#top", true},
        {"https://example.invalid/%E6%9C%A8", true},
        {"https://x.invalid/?q=$(id);a|b`c`", true},   // harmless without a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"ftp://example.invalid/", false},
        {"httpx://example.invalid", false},
        {"https://", false},
        {"https:///path", false},
        {"https://?q", false},
        {"https://#top", false},
        {"http://host/with space", false},
        {" https://example.invalid", false},
        {"http://host/\nline", false},
        {"https://example.invalid/\n--help", false},
        {"http://host/\x7f", false},
        {"-https://x", false},
        {"--version", false},
        {"", false},
        {"https://x/" + std::string(9000, 'a'), false},
    };
    return cases;
}

TEST(BrowserOpener, OpensOnlyPlainHttpAndHttpsUrls) {
    for (const UrlCase& c : urlCases()) {
        // Cut to 60 characters so that a failure on the 9000-character URL does not flood the log.
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(BrowserOpener::isOpenableUrl(c.url), c.ok);
    }
}

// The headless browser applies the very same rule, so tests on it refuse what the desktop refuses.
TEST(BrowserOpener, HeadlessBrowserRefusesTheSameUrls) {
    engine::HeadlessBrowser browser;
    std::vector<std::string> opened, refused;
    for (const UrlCase& c : urlCases()) {
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(browser.open(c.url), c.ok);
        (c.ok ? opened : refused).push_back(c.url);
    }
    // The lists are compared whole, so order and exact text count: a URL must land in one list,
    // once, as it was given.
    EXPECT_EQ(browser.opened(), opened);
    EXPECT_EQ(browser.refused(), refused);
}

TEST(BrowserOpener, HandsTheUrlOverAsOneArgumentWithoutAShell) {
    fixtures::RecordingOpener rec;
    ASSERT_TRUE(rec.ok());
    BrowserOpener opener(rec.program());
    // The touch commands in the URLs name this file, so its existence afterwards would prove that
    // a shell had run them. They write ${IFS} instead of a space, because a URL with a space is
    // refused before any program starts.
    const std::string marker = rec.dir() + "/shell-ran";
    // Shell syntax in a URL stays text: no shell sees it, so nothing runs.
    const std::string plain = "https://x.invalid/?a=1&b=$(touch${IFS}" + marker + ")|x;y`touch${IFS}" + marker + "`";
    const std::string quoted = "https://example.invalid/a?q=$(touch${IFS}" + marker + ");rm&b='c'|d`e`";
    // Each call receives exactly one argument, the URL unchanged.
    ASSERT_TRUE(opener.open(plain));
    // Waiting for the first call to finish before starting the second fixes the order in the log
    // and keeps two scripts from writing to it at once.
    ASSERT_EQ(rec.waitForCalls(opener, 1).size(), 1u);
    ASSERT_TRUE(opener.open(quoted));
    // The log keeps growing, so the second wait asks for two calls in total and returns both. An
    // argument split in two would show as an extra string in an inner list.
    auto calls = rec.waitForCalls(opener, 2);
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{plain}, {quoted}}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(BrowserOpener, RefusedUrlsStartNothing) {
    fixtures::RecordingOpener rec;
    ASSERT_TRUE(rec.ok());
    BrowserOpener opener(rec.program());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--version", "https://x/ y"}) {
        EXPECT_FALSE(opener.open(url)) << url;
    }
    // Checked before waitForCalls, which reaps: a child that had been started could still be
    // counted here. With n = 0 and nothing running, the wait returns on its first pass.
    EXPECT_EQ(opener.running(), 0u);
    EXPECT_TRUE(rec.waitForCalls(opener, 0).empty());
}

TEST(BrowserOpener, MissingProgramFailsCleanly) {
    // The first name has no slash and must be searched for, the second is a full path. In both
    // cases the failure has to come back from open itself, with no child left to reap.
    for (const char* program : {"treeline-no-such-program-here", "/nonexistent/treeline-opener"}) {
        BrowserOpener missing(program);
        EXPECT_FALSE(missing.open("https://x.invalid/")) << program;
        EXPECT_EQ(missing.running(), 0u) << program;
    }
}

}  // namespace
