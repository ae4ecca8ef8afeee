// The desktop URL opener: only http and https addresses are opened, and the
// address reaches the opener program as one untouched argument (no shell).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "CommonDispatcher.h"
#include "CommonInterface_Desktop.h"
#include "UrlOpener.h"

namespace fs = std::filesystem;

namespace {

class OpenerScript {
public:
    // A stand-in for the browser opener: writes its argument count and arguments,
    // one per line, to a file next to itself.
    OpenerScript() {
        std::string pattern = (fs::temp_directory_path() / "treeline-url-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        m_script = m_dir + "/opener";
        m_out = m_dir + "/args";
        std::ofstream s(m_script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << m_out << "'\n";
        s.close();
        chmod(m_script.c_str(), 0755);
    }
    ~OpenerScript() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& program() const { return m_script; }
    // What the last run received, or "" when it never ran.
    std::string received() {
        std::ifstream in(m_out);
        std::stringstream text;
        text << in.rdbuf();
        std::error_code ec;
        fs::remove(m_out, ec);
        return text.str();
    }

private:
    std::string m_dir, m_script, m_out;
};

TEST(UrlOpener, OnlyHttpAndHttpsAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.invalid/", true},
        {"http://example.invalid", true},
        {"HTTPS://example.invalid/page?x=1&y=2#top", true},
        {"https://example.invalid/%E6%9C%A8", true},
        {nullptr, false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.invalid/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.invalid", false},
        {"-https://example.invalid", false},
        {" https://example.invalid", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--help", false},
        {"httpx://example.invalid", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << (c.url ? c.url : "(null)");
    }
}

TEST(UrlOpener, AddressArrivesAsOneUntouchedArgument) {
    OpenerScript script;
    UrlOpener opener(script.program());
    const char* url = "https://example.invalid/a?q=$(touch${IFS}x);rm&b='c'|d`e`";
    ASSERT_TRUE(opener.Open(url));
    EXPECT_EQ(opener.Reap(true), 0u);
    EXPECT_EQ(script.received(), std::string("1\n") + url + "\n");
}

TEST(UrlOpener, RefusedAddressesStartNothing) {
    OpenerScript script;
    UrlOpener opener(script.program());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--version"}) {
        EXPECT_FALSE(opener.Open(url)) << url;
    }
    EXPECT_EQ(opener.Reap(true), 0u);
    EXPECT_EQ(script.received(), "");
}

TEST(UrlOpener, MissingProgramFailsCleanly) {
    UrlOpener opener("/nonexistent/treeline-opener");
    EXPECT_FALSE(opener.Open("https://example.invalid/"));
}

TEST(UrlOpener, CommonDispatcherReachesTheDesktopOpener) {
    OpenerScript script;
    CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Desktop(script.program()));
    CommonDispatcher::getInstance()->UrlOpen("ftp://example.invalid/");
    CommonDispatcher::getInstance()->UrlOpen("https://example.invalid/store");
    CommonDispatcher::getInstance()->SetInterface(nullptr);  // deletes the opener, which collects its child
    // The child may still be running after a non-blocking collection; wait for its output.
    std::string got;
    for (int i = 0; i < 2000 && got.empty(); ++i) {
        got = script.received();
        if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, "1\nhttps://example.invalid/store\n");
}

}  // namespace
