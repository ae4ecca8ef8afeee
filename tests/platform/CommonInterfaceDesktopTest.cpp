// The desktop's "open URL": only http and https addresses go on, and they go to
// the engine's installed browser; with the real desktop browser the address
// reaches the opener program as one untouched argument (no shell).

#include "CommonInterface_Desktop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommonDispatcher.h"
#include "DesktopNotice.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/text/SystemText.h"
#include "engine/headless/HeadlessBrowser.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/services/Services.h"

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
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << m_out << ".part' && mv '" << m_out << ".part' '"
          << m_out << "'\n";
        s.close();
        chmod(m_script.c_str(), 0755);
    }
    ~OpenerScript() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& program() const { return m_script; }
    // What the last run received, or "" when it has not run (yet).
    std::string received() {
        std::ifstream in(m_out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_dir, m_script, m_out;
};

// Installs a browser for the length of a test.
class BrowserInstalled {
public:
    explicit BrowserInstalled(engine::Browser* browser) : m_saved(engine::services().browser) {
        engine::services().browser = browser;
    }
    ~BrowserInstalled() { engine::services().browser = m_saved; }

private:
    engine::Browser* m_saved;
};

TEST(CommonInterfaceDesktop, OnlyHttpAndHttpsReachTheBrowser) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.invalid/", true},
        {"http://example.invalid", true},
        {"HTTPS://example.invalid/page?x=1&y=2#top", true},
        {nullptr, false},
        {"", false},
        {"https://", false},
        {"ftp://example.invalid/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.invalid", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--help", false},
    };
    engine::HeadlessBrowser browser;
    BrowserInstalled installed(&browser);
    CommonInterface_Desktop desktop;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        desktop.UrlOpen(c.url);
        if (c.opened) expected.push_back(c.url);
        EXPECT_EQ(browser.opened(), expected) << (c.url ? c.url : "(null)");
    }
    EXPECT_TRUE(browser.refused().empty()) << "refused before the browser is asked";
}

TEST(CommonInterfaceDesktop, WithoutABrowserNothingOpens) {
    BrowserInstalled installed(nullptr);
    CommonInterface_Desktop desktop;
    desktop.UrlOpen("https://example.invalid/");  // logged, nothing else
    SUCCEED();
}

// The text of the notice shown in the overlay, or "" when none is shown.
std::string NoticeShown() {
    engine::Node* notice = engine::SceneRunner::shared().overlay()->getChildByTag(DesktopNotice::kOverlayTag);
    if (notice == nullptr || notice->getChildren().empty()) return "";
    auto* label = dynamic_cast<engine::SystemText*>(notice->getChildren().front().get());
    return label != nullptr ? label->getString() : "";
}

// With no browser to show a page, the player is told so, as sharing tells.
TEST(CommonInterfaceDesktop, APageThatCannotBeShownSaysSo) {
    engine::HeadlessRunner runner;
    struct Case {
        const char* name;
        const char* program;  // nullptr: no browser service at all
        bool notice;
    };
    const Case cases[] = {
        {"no browser service", nullptr, true},
        {"no opener program", "treeline-no-such-program-here", true},
        {"the opener finds no browser", "false", true},
        {"the page opens", "true", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneRunner::shared().overlay()->removeAllChildren();
        std::unique_ptr<engine::sdl::BrowserOpener> opener;
        if (c.program != nullptr) opener = std::make_unique<engine::sdl::BrowserOpener>(c.program);
        BrowserInstalled installed(opener.get());
        CommonInterface_Desktop desktop;
        desktop.UrlOpen("https://example.invalid/");
        // Wait for the program to end (a long safety limit, not a timing check).
        for (int i = 0; opener && opener->running() > 0 && i < 6000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            opener->reap();
        }
        EXPECT_EQ(NoticeShown(), c.notice ? CommonInterface_Desktop::kNoBrowserNotice : "");
    }
}

TEST(CommonInterfaceDesktop, CommonDispatcherReachesTheDesktopBrowserWithOneUntouchedArgument) {
    OpenerScript script;
    engine::sdl::BrowserOpener opener(script.program());
    BrowserInstalled installed(&opener);
    CommonDispatcher::getInstance()->SetInterface(new CommonInterface_Desktop());
    const std::string url = "https://example.invalid/a?q=$(touch${IFS}x);rm&b='c'|d`e`";
    CommonDispatcher::getInstance()->UrlOpen("ftp://example.invalid/");
    CommonDispatcher::getInstance()->UrlOpen(url.c_str());
    CommonDispatcher::getInstance()->SetInterface(nullptr);
    EXPECT_LE(opener.running(), 1u) << "the refused address started nothing";
    // Wait for the program to end (a long safety limit, not a timing check).
    std::string got;
    for (int i = 0; i < 6000 && (opener.running() > 0 || got.empty()); ++i) {
        opener.reap();
        got = script.received();
        if (opener.running() > 0 || got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, "1\n" + url + "\n");
}

}  // namespace
