// Opening pages in the browser: which URLs pass, and that the URL reaches the
// program as one untouched argument with no shell in between.

#include "engine/sdl/BrowserOpener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RecordingOpener.h"

namespace {

using engine::sdl::BrowserOpener;

TEST(BrowserOpener, OpensOnlyPlainHttpAndHttpsUrls) {
    struct Case {
        std::string url;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"https://treeline.invalid/privacy", true},
        {"http://127.0.0.1:8787/a?b=c&d=e#f", true},
        {"HTTPS://Example.com", true},
        {"https://x.invalid/?q=$(id);a|b`c`", true},   // harmless without a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"https://", false},
        {"https:///path", false},
        {"http://host/with space", false},
        {"http://host/\nline", false},
        {"http://host/\x7f", false},
        {"-https://x", false},
        {"", false},
        {"https://x/" + std::string(9000, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 60));
        EXPECT_EQ(BrowserOpener::isOpenableUrl(c.url), c.ok);
    }
}

TEST(BrowserOpener, HandsTheUrlOverAsOneArgumentWithoutAShell) {
    fixtures::RecordingOpener rec;
    ASSERT_TRUE(rec.ok());
    BrowserOpener opener(rec.program());
    const std::string marker = rec.dir() + "/shell-ran";
    // Shell syntax in a URL stays text: no shell sees it, so nothing runs.
    const std::string plain = "https://x.invalid/?a=1&b=$(touch${IFS}" + marker + ")|x;y`touch${IFS}" + marker + "`";
    ASSERT_TRUE(opener.open(plain));
    auto calls = rec.waitForCalls(opener, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{plain});
    EXPECT_FALSE(std::filesystem::exists(marker));

    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    BrowserOpener missing("treeline-no-such-program-here");
    EXPECT_FALSE(missing.open("https://x.invalid/"));
}

}  // namespace
