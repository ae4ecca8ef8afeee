// Desktop web views: page titles, load flags against a real server on 127.0.0.1,
// the panel drawn over the frame and a click that opens the page.

#include "engine/sdl/SdlWebViewService.h"

#include <SDL.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "OffscreenWindow.h"
#include "RecordingOpener.h"

namespace {

using engine::sdl::SdlWebView;
using engine::sdl::SdlWebViewService;
using Clock = std::chrono::steady_clock;

class PageServer {
public:
    PageServer() {
        m_server.Get("/icons", [](const httplib::Request&, httplib::Response& rs) {
            rs.set_content("<html><head><title>Icon &amp; Strip</title></head><body></body></html>", "text/html");
        });
        m_server.Get("/slow", [](const httplib::Request&, httplib::Response& rs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            rs.set_content("<title>Slow</title>", "text/html");
        });
        m_server.Get("/moved", [](const httplib::Request&, httplib::Response& rs) { rs.set_redirect("/icons"); });
        m_server.Get("/gone", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 404;
            rs.set_content("<title>Not here</title>", "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PageServer() {
        m_server.stop();
        m_thread.join();
    }
    bool ok() const { return m_port > 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};

bool pumpUntil(SdlWebViewService& service, const std::function<bool()>& done) {
    auto end = Clock::now() + std::chrono::seconds(60);  // a hang guard only
    while (!done()) {
        if (Clock::now() > end) return false;
        service.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SdlWebView, TitleOfAPage) {
    struct Case {
        std::string html;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"<html><head><title>House ads</title></head></html>", "House ads"},
        {"<TITLE lang=\"ja\">\n  お知らせ\t一覧 \n</TITLE>", "お知らせ 一覧"},
        {"<title>A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39; &#x3042;&#12354;</title>", "A & B <c> \"d\" 'e' ああ"},
        {"<title>&bogus; &amp</title>", "&bogus; &amp"},
        {"<titlebar>no</titlebar><title>yes</title>", "yes"},
        {"<title>unclosed", ""},
        {"no title at all", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(SdlWebView::titleOf(c.html), c.title);
    }
}

TEST(SdlWebView, LoadFlagsFollowTheLastLoad) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    SdlWebViewService service;
    engine::WebView* view = service.create();
    ASSERT_NE(view, nullptr);
    auto* desk = static_cast<SdlWebView*>(view);
    EXPECT_FALSE(view->isVisible()) << "views start hidden";
    EXPECT_TRUE(view->lastLoadFinished()) << "nothing loading before the first load";
    EXPECT_FALSE(view->lastLoadSucceeded());

    int refused = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        refused = ntohs(a.sin_port);
        ::close(fd);
    }
    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
        std::string title;
    };
    const std::vector<Case> cases = {
        {"a page", server.url("/icons"), true, "Icon & Strip"},
        {"redirected", server.url("/moved"), true, "Icon & Strip"},
        {"404 is a failed load", server.url("/gone"), false, ""},
        {"refused connection", "http://127.0.0.1:" + std::to_string(refused) + "/", false, ""},
        {"not a web address", "file:///etc/hostname", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->loadURL(c.url);
        ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
        EXPECT_EQ(view->lastLoadSucceeded(), c.succeeded);
        EXPECT_EQ(desk->title(), c.title);
        EXPECT_EQ(desk->url(), c.url);
    }

    // A new load replaces the one in flight: the slow page's late answer changes nothing.
    view->loadURL(server.url("/slow"));
    EXPECT_FALSE(view->lastLoadFinished());
    view->loadURL(server.url("/gone"));
    ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
    EXPECT_FALSE(view->lastLoadSucceeded());
    auto until = Clock::now() + std::chrono::milliseconds(2500);
    while (Clock::now() < until) {
        service.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(view->lastLoadFinished());
    EXPECT_FALSE(view->lastLoadSucceeded());
    EXPECT_EQ(desk->title(), "");

    // Destroyed while loading: the answer finds nothing and nothing breaks.
    engine::WebView* second = service.create();
    second->loadURL(server.url("/slow"));
    service.destroy(second);
    EXPECT_EQ(service.views(), 1u);
    service.destroy(view);
    EXPECT_EQ(service.views(), 0u);
}

TEST(SdlWebView, ShownViewDrawsAPanelAndAClickOpensThePage) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    fixtures::OffscreenWindow win(200, 300);
    ASSERT_TRUE(win.ok());
    fixtures::RecordingOpener rec;
    ASSERT_TRUE(rec.ok());
    engine::sdl::BrowserOpener opener(rec.program());
    SdlWebViewService service({}, &opener);
    engine::WebView* view = service.create();
    view->setMargins(20, 200, 30, 40);   // the rectangle x 20..170, y 200..260
    view->setScrollEnabled(false);
    EXPECT_FALSE(static_cast<SdlWebView*>(view)->scrollEnabled());
    view->loadURL(server.url("/icons"));
    ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
    ASSERT_TRUE(view->lastLoadSucceeded());

    auto drawFrame = [&] {
        engine::DrawList list;
        list.frameWidth = 200;
        list.frameHeight = 300;
        win.renderer().render(list);  // black
        service.draw(win.window().sdlRenderer(), win.fonts(), 200, 300);
        engine::sdl::SdlRenderer::Pixels_t px;
        EXPECT_TRUE(win.renderer().readPixels(px));
        return px;
    };
    auto hidden = drawFrame();
    EXPECT_EQ(hidden.at(100, 230) >> 8, 0u) << "a hidden view draws nothing";

    view->setVisible(true);
    auto shown = drawFrame();
    EXPECT_EQ(shown.at(10, 230) >> 8, 0u) << "left of the view";
    EXPECT_EQ(shown.at(100, 190) >> 8, 0u) << "above the view";
    EXPECT_EQ(shown.at(100, 265) >> 8, 0u) << "below the view";
    EXPECT_EQ(shown.at(172, 230) >> 8, 0u) << "right of the view";
    for (auto [x, y] : {std::pair{20, 230}, {169, 230}, {100, 200}, {100, 259}}) {
        EXPECT_EQ(shown.at(x, y) >> 8, 0x464646u) << "the frame at " << x << "," << y;
    }
    int paper = 0, ink = 0;
    for (int y = 205; y < 255; ++y) {
        for (int x = 25; x < 165; ++x) {
            uint32_t rgb = shown.at(x, y) >> 8;
            if (rgb == 0xf6f6f2u) ++paper;
            else if ((rgb >> 16) < 0x80) ++ink;
        }
    }
    EXPECT_GT(paper, 2000) << "the panel's background";
    EXPECT_GT(ink, 30) << "the title's letters";

    auto click = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        bool down = service.handleEvent(e, win.window());
        e.type = SDL_MOUSEBUTTONUP;
        bool up = service.handleEvent(e, win.window());
        return down && up;
    };
    EXPECT_FALSE(click(100, 100)) << "outside, the game gets the click";
    EXPECT_TRUE(click(100, 230));
    view->setVisible(false);
    EXPECT_FALSE(click(100, 230)) << "a hidden view takes no clicks";
    auto calls = rec.waitForCalls(opener, 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{server.url("/icons")});
}

}  // namespace
