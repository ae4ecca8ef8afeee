// The house ads end to end: the game launched in an offscreen SDL window (software
// renderer) against our ranking service on loopback, which also serves the house-ad
// and icon pages. The full-screen page is drawn inside its placed rectangle and
// nowhere else, a click on its banner reaches the browser opener with the link's
// address, and the icon strip shows once the ad is closed. Pages behind a closed
// port, answering 500, stalling, or larger than the size limit end as failed loads:
// the views stay hidden and the title is playable.
#include <SDL.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "GameApplication.h"
#include "ModeSelectScene.h"
#include "ProductionLayer.h"
#include "RankingServiceProcess.h"
#include "TitleScene.h"
#include "WindowLaunch.h"
#include "WebViewPlacement.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/BrowserOpener.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/services/Services.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

namespace {

using fixtures::Clock;
using fixtures::kHeight;
using fixtures::kWidth;
using fixtures::Running;
using Launch = fixtures::WindowLaunch;

// A predicate for Launch::until. The title must be the settled scene, in state 13 and taking
// touches, so that a tap sent next goes to a title that answers input.
bool TitleIdle() {
    TitleScene* title = Running<TitleScene>();
    return title && title->getState() == 13 && title->isTouchEnabled();
}

// Gives nullptr both when the title is not the settled scene and when the title has no house-ad
// child, so a null result alone does not prove that the ad was closed.
ProductionLayer* HouseAd() {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<ProductionLayer*>(title->getChildByTag(TitleScene::TAG_HOUSE_AD)) : nullptr;
}

// 500 and a stall, for pages our service never answers so.
class FaultyPages {
public:
    FaultyPages() {
        m_server.Get("/error/.*", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 500;
            rs.set_content("<title>Oops</title>", "text/html");
        });
        // The 300 waits of 100 ms come to 30 seconds at most, against the one-second time-out of
        // the failure test. The handler reads m_stopping through this, so the object has to
        // outlive its requests.
        m_server.Get("/stall/.*", [this](const httplib::Request&, httplib::Response& rs) {
            // Holds the answer far beyond the game's time-out (until the test ends).
            for (int i = 0; i < 300 && !m_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            rs.set_content("<title>Late</title>", "text/html");
        });
        // Binding happens here and not in the thread, so m_port is known to base() as soon as the
        // constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FaultyPages() {
        // The flag has to go up first: the listening thread ends only after its running handlers
        // return, so without it the join could wait out a stalled answer for up to 30 seconds.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    // The kind becomes the first part of the path, so base("error") followed by
    // "/api/production/..." matches "/error/.*" whichever page is asked for.
    std::string base(const std::string& kind) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + kind;
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// The zeroed address leaves the port at 0, so the system picks a free one; its number is read back
// and the socket closed. Nothing ever listens on it, so a connection there is refused instead of
// timing out.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

class HouseAdLaunchTest : public ::testing::Test {
protected:
    // One service process is shared by the tests of the suite, and each test asks IsRunning()
    // before using it.
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    static RankingServiceProcess* s_service;
};
RankingServiceProcess* HouseAdLaunchTest::s_service = nullptr;

// The right and bottom edges are outside: with x = 0 and w = 540 the columns 0 to 539 belong to
// it, the same range the pixel loops run over.
struct _tRect {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Margins are distances from the window's four edges. With left and right at 20 each, the width is
// 540 - 20 - 20 = 500.
_tRect RectOf(const WebViewPlacement::_tMargins& m) {
    return _tRect{m.left, m.top, kWidth - m.left - m.right, kHeight - m.top - m.bottom};
}

TEST_F(HouseAdLaunchTest, OurPagesShowOnTheTitleAndTheirLinksOpenTheBrowser) {
    ASSERT_TRUE(s_service->IsRunning());
    const std::string base = s_service->BaseUrl();
    // Both limits are wide here, 15 seconds and 4 << 20 = 4194304 bytes, in contrast to the
    // failure test.
    Launch game(base, base, 15.0, 4u << 20);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.until([] { return HouseAd() && HouseAd()->getPanelState() == 2; }))
        << "the house ad shows on the first arrival at the title";
    ASSERT_TRUE(htmlProduction::getInstance()->isLoadSuccess());
    EXPECT_TRUE(htmlProduction::getInstance()->isVisible());

    // The page inside its rectangle, and nothing of it outside.
    const _tRect page = RectOf(WebViewPlacement::Production(WebViewPlacement::Screen()));
    // With an empty rectangle the thresholds below would lose their meaning, so its size is
    // checked first.
    ASSERT_GT(page.w, 0);
    ASSERT_GT(page.h, 0);
    engine::sdl::SdlRenderer::Pixels_t px = game.pixels();
    int paperIn = 0, paperOut = 0, skyIn = 0, skyOut = 0, headingIn = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The shift drops the lowest byte and leaves 24 bits of colour. The comparisons are
            // exact, so blended pixels at the edges of letters and pictures are not counted.
            const uint32_t rgb = px.at(x, y) >> 8;
            const bool in = page.contains(x, y);
            if (rgb == 0xfde9c0u) (in ? paperIn : paperOut)++;  // the page's background
            if (rgb == 0xbfe6f7u) (in ? skyIn : skyOut)++;      // the banner picture's sky
            // The top 150 rows of the page are left out, so the same colour near the banner does
            // not count as heading.
            if (rgb == 0x8a5228u && in && y > page.y + 150) ++headingIn;  // the heading's letters (and frames)
        }
    }
    // Other things cover much of the paper, so a tenth of the area is enough to show that the page
    // was drawn. Outside the rectangle the count must be exactly zero.
    EXPECT_GT(paperIn, page.w * page.h / 10);
    EXPECT_EQ(paperOut, 0);
    EXPECT_GT(skyIn, 5000) << "the banner picture";
    EXPECT_EQ(skyOut, 0);
    EXPECT_GT(headingIn, 50) << "the heading's text";

    // The banner is a link to the modes page: the browser opens it.
    game.click(page.x + page.w / 2, page.y + 30);
    // The opener works through a separate program, so its call is waited for and not expected
    // right after the click.
    auto calls = game.opened(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{base + "/api/production/modes/index.html"});
    EXPECT_TRUE(HouseAd()) << "a click on the page is not the game's";

    // Closed: the icon strip takes over on the idle title.
    game.tap(HouseAd()->getChildByTag(ProductionLayer::TAG_CLOSE));
    ASSERT_TRUE(game.until([] { return TitleIdle() && htmlIcon::getInstance()->isVisible(); }));
    EXPECT_FALSE(htmlProduction::getInstance()->isLoadSuccess()) << "the house-ad view is gone for the run";
    const _tRect strip = RectOf(WebViewPlacement::Icon(WebViewPlacement::Screen()));
    // A new picture is needed, as the earlier one still holds the ad.
    px = game.pixels();
    int stripIn = 0, stripOut = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((px.at(x, y) >> 8) == 0xfff8eau) (strip.contains(x, y) ? stripIn : stripOut)++;
        }
    }
    EXPECT_GT(stripIn, strip.w * strip.h / 4) << "the icon page's background fills the strip";
    EXPECT_EQ(stripOut, 0);
}

TEST_F(HouseAdLaunchTest, FailedLoadsLeaveTheViewsHiddenAndTheTitlePlayable) {
    ASSERT_TRUE(s_service->IsRunning());
    // Declared outside the loop so that it outlives each Launch, whose stalled request may still
    // be open when the game shuts down.
    FaultyPages faulty;
    // The first three cases break the answer itself. The last one takes good pages from the
    // service and makes them fail through a limit of 512 bytes.
    struct Case {
        const char* name;
        std::string base;
        size_t maxBytes;
    } cases[] = {
        {"a closed port", "http://127.0.0.1:" + std::to_string(ClosedPort()), 4u << 20},
        {"500", faulty.base("error"), 4u << 20},
        {"a stalled answer", faulty.base("stall"), 4u << 20},
        {"pages above the size limit", s_service->BaseUrl(), 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto start = Clock::now();
        // The ranking address is the same in each case and is not the service's, so only the page
        // base and the size limit vary.
        Launch game("http://127.0.0.1:9", c.base, 1.0, c.maxBytes);  // a one-second time-out
        ASSERT_TRUE(game.ok());
        ASSERT_TRUE(game.until(TitleIdle, 30.0));
        // The house-ad page's load ends (the stalled one after its second) and is not
        // shown; the idle title retries the icon page about once a second, never showing it.
        ASSERT_TRUE(game.until([] { return htmlProduction::getInstance()->isLoadFinish(); }));
        // At about one icon retry a second, 2.5 seconds take in around two retries.
        const auto watchEnd = Clock::now() + std::chrono::milliseconds(2500);
        bool shown = false;
        while (Clock::now() < watchEnd) {
            game.frame();
            // Once true, shown stays true, so a view that appears for a single frame fails the
            // test; a check after the loop would miss it.
            shown = shown || HouseAd() || htmlProduction::getInstance()->isVisible() ||
                    htmlIcon::getInstance()->isVisible() || htmlIcon::getInstance()->isLoadSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(shown) << "no house ad, no icon strip";
        EXPECT_FALSE(htmlProduction::getInstance()->isLoadSuccess());
        TitleScene* title = Running<TitleScene>();
        ASSERT_NE(title, nullptr);
        game.tap(title->getChildByTag(TitleScene::TAG_GAMESTART));
        EXPECT_TRUE(game.until([] { return Running<ModeSelectScene>() != nullptr; }, 30.0)) << "the title plays on";
        // The 25 seconds stay below the 30 for which the stalled answer can be held, so a game
        // that waited for that answer would fail here.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(25)) << "no wait for the stalled page";
    }
}

}  // namespace
