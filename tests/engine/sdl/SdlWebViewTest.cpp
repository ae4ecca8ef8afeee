// Desktop web views against a real page server on 127.0.0.1: page titles, the load
// flags of good and failed loads (HTTP errors, refused connections, stalls, oversize
// and damaged parts), the page drawn inside the view's rectangle and nowhere else,
// a click on a link, and scrolling by wheel and drag only where it is allowed.

#include "engine/sdl/SdlWebViewService.h"

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OffscreenWindow.h"

namespace {

using engine::sdl::SdlWebView;
using engine::sdl::SdlWebViewService;
using Clock = std::chrono::steady_clock;

// A PNG of w x h pixels of one colour.
std::string pngOf(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
    // SDL_RWFromMem writes into a fixed block that cannot grow, so the block gets the raw pixel
    // size plus 4096 bytes for PNG headers: 40 x 20 pixels give 3200 + 4096 = 7296 bytes.
    std::vector<char> buf(static_cast<size_t>(w * h * 4 + 4096));
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    // The last argument 0 leaves the stream open. Its position is read next, and that is the
    // length of the encoded file.
    IMG_SavePNG_RW(s, rw, 0);
    size_t n = static_cast<size_t>(SDL_RWtell(rw));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), n);
}

// The three colours are far apart so that the drawing test can tell background, heading and
// picture by pixel value. The zero margins put the heading in the view's top left corner, where
// that test clicks. Both addresses are relative and have to be resolved against the page's own.
const char kShowPage[] =
    "<html><head><title>Strip</title></head>"
    "<body style=\"margin:0; background:#2050a0\">"
    "<h1 style=\"margin:0; color:#ffff00; font-size:28px\">木の道 Treeline</h1>"
    "<a href=\"/more?from=strip\"><img src=\"pic.png\" width=\"40\" height=\"20\"></a>"
    "</body></html>";

// Serves the pages from a thread of its own while the test thread drives the service. The routes
// are registered before that thread starts, and what handlers and test share is either guarded by
// m_lock or atomic.
class PageServer {
public:
    PageServer() {
        // The body is captured by value because the handler runs long after the constructor's
        // argument is gone.
        auto html = [](const std::string& body) {
            return [body](const httplib::Request&, httplib::Response& rs) { rs.set_content(body, "text/html"); };
        };
        m_server.Get("/icons", html("<html><head><title>Icon &amp; Strip</title></head><body></body></html>"));
        // Upper-case tags, an attribute on the tag and line breaks and a tab inside the text: the
        // title must be found in spite of them.
        m_server.Get("/ja", html("<TITLE lang=\"ja\">\n  お知らせ\t一覧 \n</TITLE><p>本文</p>"));
        m_server.Get("/untitled", html("<p>no title at all"));
        m_server.Get("/entities", html("<title>A &amp; B &lt;c&gt; &quot;d&quot; &#39;e&#39; &#x3042;&#12354;</title>"));
        // A tag that merely begins with "title" must not be taken for the title.
        m_server.Get("/titlebar", html("<titlebar>no</titlebar><title>yes</title>"));
        m_server.Get("/broken", html("<html><body><div><p><table><tr><td>cell<b><i>x</p></div></tr><img src=>"));
        m_server.Get("/show", html(kShowPage));
        m_server.Get("/pic.png", [](const httplib::Request&, httplib::Response& rs) {
            rs.set_content(pngOf(40, 20, 230, 20, 20), "image/png");
        });
        m_server.Get("/with-missing-image", html("<img src=\"/nothing.png\">"));
        m_server.Get("/with-damaged-image", html("<img src=\"/damaged.png\">"));
        m_server.Get("/damaged.png", [](const httplib::Request&, httplib::Response& rs) {
            std::string png = pngOf(8, 8, 1, 2, 3);
            // Half a PNG still arrives as a good answer with status 200, so the failure has to
            // come from decoding the picture and not from the download.
            png.resize(png.size() / 2);
            rs.set_content(png, "image/png");
        });
        m_server.Get("/with-huge-image", html("<img src=\"/huge.png\">"));
        m_server.Get("/huge.png", [](const httplib::Request&, httplib::Response& rs) {
            // A small file that claims 100000 x 100000 pixels.
            std::string png = pngOf(8, 8, 1, 2, 3);
            // Width and height are big-endian 32-bit numbers at bytes 16 and 20, after the 8-byte
            // signature and the header chunk's length and type. 0x000186A0 is 100000.
            for (int i : {16, 20}) {
                png[i] = 0; png[i + 1] = 0x01; png[i + 2] = char(0x86); png[i + 3] = char(0xA0);
            }
            rs.set_content(png, "image/png");
        });
        // 102400 letters plus the tags exceed the 65536 bytes that testSettings() allows.
        m_server.Get("/big", html("<p>" + std::string(100 * 1024, 'x') + "</p>"));
        m_server.Get("/error", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 500;
            rs.set_content("<title>Oops</title>", "text/html");
        });
        // Answers only once the server is being stopped (or after a minute).
        m_server.Get("/stall", [this](const httplib::Request&, httplib::Response& rs) {
            std::unique_lock lock(m_lock);
            // Waiting gives up m_lock, so the destructor can take it to set the flag. The
            // predicate also ends the wait at once if the flag was set before this handler got
            // here.
            m_released.wait_for(lock, std::chrono::seconds(60), [this] { return m_stopping; });
            rs.set_content("<title>Late</title>", "text/html");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& rs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            rs.set_content("<title>Slow</title>", "text/html");
            // Counted inside the handler, so the number rises shortly before the answer itself
            // leaves the server.
            ++m_slowAnswered;
        });
        m_server.Get("/moved", [](const httplib::Request&, httplib::Response& rs) { rs.set_redirect("/icons"); });
        // The error answer carries a title on purpose: the load test expects an empty title
        // afterwards, which shows that the body of a failed page is not used.
        m_server.Get("/gone", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 404;
            rs.set_content("<title>Not here</title>", "text/html");
        });
        m_server.Get("/tall", html("<body style=\"margin:0\"><div style=\"height:2000px; background:#ffffff\">"
                                   "<a href=\"/top\">top</a></div></body>"));
        // Binding here and not on the thread means the port is known when the constructor returns,
        // so url() can be used straight away. A failed bind leaves no positive port, which ok()
        // reports.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop() is called, hence the separate thread.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    // Stalled handlers are woken before the server is stopped; otherwise the join could wait for
    // them for up to a minute. The join has to come last, since destroying a joinable std::thread
    // ends the program.
    ~PageServer() {
        {
            std::lock_guard lock(m_lock);
            m_stopping = true;
        }
        m_released.notify_all();
        m_server.stop();
        m_thread.join();
    }
    int slowAnswered() const { return m_slowAnswered; }
    bool ok() const { return m_port > 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_released;
    bool m_stopping = false;
    // Atomic because a server thread raises it while the test thread polls it.
    std::atomic<int> m_slowAnswered{0};
};

// Finds a port nobody listens on: binding with port 0 makes the system choose a free one,
// getsockname reads which, and closing the socket without ever listening leaves connections to it
// refused.
int closedPort() {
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

// Loads make progress through update(), so waiting means calling it repeatedly. The condition is
// tested first, so a load that is already over returns true without an update. False means the
// minute ran out; callers assert on the result.
bool pumpUntil(SdlWebViewService& service, const std::function<bool()>& done) {
    auto end = Clock::now() + std::chrono::seconds(60);  // a hang guard only
    while (!done()) {
        if (Clock::now() > end) return false;
        service.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

SdlWebViewService::Settings testSettings() {
    SdlWebViewService::Settings s;
    s.timeoutSeconds = 0.5;        // the stalled page fails after half a second
    s.maxBytes = 64 * 1024;        // the 100 KiB page is too big
    return s;
}

TEST(SdlWebView, LinksAndPicturesAreResolvedAgainstThePage) {
    const std::string base = "http://ads.test:8080/api/production/screen2/screen2_index.php?app_id=5";
    // The base's directory is /api/production/screen2/. More ".." than there are levels stop at
    // the root, a query alone keeps the file name and replaces the old query, and an empty link
    // gives the base unchanged, query included.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../modes/index.html#normal", "http://ads.test:8080/api/production/modes/index.html#normal"},
        {"../images/banner.png", "http://ads.test:8080/api/production/images/banner.png"},
        {"./pic.png", "http://ads.test:8080/api/production/screen2/pic.png"},
        {"pic.png", "http://ads.test:8080/api/production/screen2/pic.png"},
        {"/top", "http://ads.test:8080/top"},
        {"../../../../../x", "http://ads.test:8080/x"},
        {"a/./b/../c/", "http://ads.test:8080/api/production/screen2/a/c/"},
        {"?app_id=6", "http://ads.test:8080/api/production/screen2/screen2_index.php?app_id=6"},
        {"https://other.test/x?y=1", "https://other.test/x?y=1"},
        {"", base},
    };
    for (const auto& [href, expected] : cases) {
        SCOPED_TRACE(href);
        EXPECT_EQ(engine::sdl::HtmlPage::resolve(base, href), expected);
    }
}

TEST(SdlWebView, TitleOfAPage) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    fixtures::OffscreenWindow win(200, 300);
    ASSERT_TRUE(win.ok());
    SdlWebViewService service(testSettings(), win.fonts(), win.loader());
    // The service hands out the general interface; the cast gives access to the desktop view's
    // title().
    auto* view = static_cast<SdlWebView*>(service.create());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/icons", "Icon & Strip"},
        {"/ja", "お知らせ 一覧"},
        {"/untitled", ""},
        {"/broken", ""},
        {"/entities", "A & B <c> \"d\" 'e' ああ"},
        {"/titlebar", "yes"},
    };
    // One view loads all the pages in turn, so a title left over from the page before would show:
    // /untitled comes right after /ja and must give an empty string.
    for (const auto& [path, title] : cases) {
        SCOPED_TRACE(path);
        view->loadURL(server.url(path));
        ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
        EXPECT_TRUE(view->lastLoadSucceeded()) << "malformed markup still loads";
        // Entities are decoded; runs of white space in a title may stay as the page wrote them.
        std::string got = view->title();
        // Runs of white space become one space before comparing. For /ja the leading line break
        // and spaces are dropped because the result is still empty, the tab becomes a space, and
        // the space left at the end is removed by the loop below. Bytes of multi-byte characters
        // never equal these ASCII characters and pass through unchanged.
        std::string squeezed;
        for (char c : got) {
            bool space = c == ' ' || c == '\t' || c == '\n';
            if (space && (squeezed.empty() || squeezed.back() == ' ')) continue;
            squeezed += space ? ' ' : c;
        }
        while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
        EXPECT_EQ(squeezed, title);
    }
}

TEST(SdlWebView, LoadFlagsFollowTheLastLoad) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    fixtures::OffscreenWindow win(200, 300);
    ASSERT_TRUE(win.ok());
    SdlWebViewService service(testSettings(), win.fonts(), win.loader());
    engine::WebView* view = service.create();
    ASSERT_NE(view, nullptr);
    auto* desk = static_cast<SdlWebView*>(view);
    EXPECT_FALSE(view->isVisible()) << "views start hidden";
    // Finished does not mean succeeded: a fresh view reports the first without the second, so
    // callers need both flags.
    EXPECT_TRUE(view->lastLoadFinished()) << "nothing loading before the first load";
    EXPECT_FALSE(view->lastLoadSucceeded());

    struct Case {
        const char* name;
        std::string url;
        bool succeeded;
    };
    const std::vector<Case> cases = {
        {"a page", server.url("/icons"), true},
        {"a page and its image", server.url("/show"), true},
        {"redirected", server.url("/moved"), true},
        {"404", server.url("/gone"), false},
        {"500", server.url("/error"), false},
        {"a stalled answer", server.url("/stall"), false},
        {"a page above the size limit", server.url("/big"), false},
        {"an image that is not there", server.url("/with-missing-image"), false},
        {"a damaged image", server.url("/with-damaged-image"), false},
        {"an image that claims to be huge", server.url("/with-huge-image"), false},
        {"refused connection", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", false},
        {"not a web address", "file:///etc/hostname", false},
        {"no address", "", false},
    };
    // The same view runs every case, good loads first, so the 404 also has to discard the page
    // that the redirected load left behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->loadURL(c.url);
        // The stalled page never answers while the test runs: its load ends on the service's time-out.
        ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
        EXPECT_EQ(view->lastLoadSucceeded(), c.succeeded);
        EXPECT_EQ(desk->page() != nullptr, c.succeeded) << "a failed load keeps no page to show";
        // The view reports the address it was asked for, even after a redirect: /moved stays
        // /moved although /icons was shown.
        EXPECT_EQ(desk->url(), c.url);
    }

    // A new load replaces the one in flight: the slow page's late answer changes nothing.
    view->loadURL(server.url("/slow"));
    // No update() has run since loadURL(), so the flag must already have dropped when that call
    // returned.
    EXPECT_FALSE(view->lastLoadFinished());
    view->loadURL(server.url("/gone"));
    ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
    EXPECT_FALSE(view->lastLoadSucceeded());
    // Only one request for /slow has been made so far, so a count of 1 means its handler has run.
    ASSERT_TRUE(pumpUntil(service, [&] { return server.slowAnswered() == 1; }));
    // The count rises before the answer is sent, so another 20 x 20 ms of updates give it time to
    // arrive and be wrongly applied, if it were going to be.
    for (int i = 0; i < 20; ++i) {  // and the service has had its turns to take the late answer in
        service.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(view->lastLoadFinished());
    EXPECT_FALSE(view->lastLoadSucceeded());
    // "Slow" here would mean the replaced load got through, "Not here" that the failed page was
    // kept.
    EXPECT_EQ(desk->title(), "");

    // Destroyed while loading: the answer finds nothing and nothing breaks.
    engine::WebView* second = service.create();
    second->loadURL(server.url("/slow"));
    // The handler takes 600 ms, so the view goes away while its request is still open. The pointer
    // must not be used after this.
    service.destroy(second);
    EXPECT_EQ(service.views(), 1u);
    service.destroy(view);
    EXPECT_EQ(service.views(), 0u);
}

struct _tFrame {
    engine::sdl::SdlRenderer::Pixels_t px;
    // Pixels are packed with alpha in the lowest byte, which the shift drops: 0x2050a0ff becomes
    // 0x2050a0.
    uint32_t rgb(int x, int y) const { return px.at(x, y) >> 8; }
};

// Loose limits let through letter pixels slightly blended with the blue at their edges. A
// half-and-half blend has red near 0x8f and is not counted.
bool yellowish(uint32_t rgb) { return (rgb >> 16) > 0xa0 && ((rgb >> 8) & 0xff) > 0xa0 && (rgb & 0xff) < 0x80; }
// The picture's 230, 20, 20 is 0xe61414 and passes; the heading's yellow fails on its green.
bool reddish(uint32_t rgb) { return (rgb >> 16) > 0xc0 && ((rgb >> 8) & 0xff) < 0x40 && (rgb & 0xff) < 0x40; }

TEST(SdlWebView, PageDrawnInsideItsRectangleAndALinkClickOpensIt) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    fixtures::OffscreenWindow win(320, 400);
    ASSERT_TRUE(win.ok());
    std::vector<std::string> opened;
    SdlWebViewService::Settings settings = testSettings();
    // Collects the addresses in a list the test can inspect. The list is declared before the
    // service, so it outlives it.
    settings.openLink = [&](const std::string& url) { opened.push_back(url); };
    SdlWebViewService service(settings, win.fonts(), win.loader());
    engine::WebView* view = service.create();
    // The margins are left, top, right and bottom: 320 - 30 = 290 and 400 - 40 = 360 are the first
    // column and row past the rectangle.
    view->setMargins(20, 200, 30, 40);  // the rectangle x 20..289, y 200..359
    view->loadURL(server.url("/show"));
    ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
    ASSERT_TRUE(view->lastLoadSucceeded());

    // The empty list first paints the whole frame black, then the views are drawn over it. Without
    // the black frame, pixels outside the view could not be compared with 0.
    auto drawFrame = [&] {
        engine::DrawList list;
        list.frameWidth = 320;
        list.frameHeight = 400;
        win.renderer().render(list);  // black
        win.renderer().renderOver(service.buildDrawList(320, 400));
        _tFrame f;
        EXPECT_TRUE(win.renderer().readPixels(f.px));
        return f;
    };
    _tFrame hidden = drawFrame();
    EXPECT_EQ(hidden.rgb(100, 230), 0u) << "a hidden view draws nothing";

    view->setVisible(true);
    _tFrame shown = drawFrame();
    int outside = 0, blue = 0, yellow = 0, red = 0, redX = 0, redY = 0;
    // Rows are scanned from top to bottom and columns from left to right, so redX and redY end on
    // the last red pixel, the picture's bottom right corner. The clicks below are aimed from
    // there.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 320; ++x) {
            uint32_t rgb = shown.rgb(x, y);
            bool inside = x >= 20 && x < 290 && y >= 200 && y < 360;
            if (!inside) {
                outside += rgb != 0;
                continue;
            }
            blue += rgb == 0x2050a0u;
            yellow += yellowish(rgb);
            if (reddish(rgb)) {
                ++red;
                redX = x;
                redY = y;
            }
        }
    }
    EXPECT_EQ(outside, 0) << "nothing outside the view's rectangle";
    // The rectangle has 270 x 160 = 43200 pixels; the limit leaves ample room for the heading and
    // the picture.
    EXPECT_GT(blue, 20000) << "the page's background fills the rectangle";
    EXPECT_GT(yellow, 100) << "the heading's letters";
    // 40 x 20 is 800 pixels; the limits on both sides allow for differences at the edges and still
    // catch a picture drawn at a clearly wrong size.
    EXPECT_GT(red, 600) << "the image (40 x 20)";
    EXPECT_LT(red, 1000);

    // Sends press and release at one point and reports whether the view took both. The release is
    // sent even if the press was refused, as a real mouse would do.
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
    EXPECT_TRUE(click(30, 205)) << "the heading is the view's, not the game's";
    EXPECT_TRUE(opened.empty()) << "the heading is no link";
    // Five pixels in from the bottom right corner is still well inside a picture of 40 x 20.
    EXPECT_TRUE(click(redX - 5, redY - 5)) << "on the image inside the link";
    ASSERT_EQ(opened.size(), 1u);
    // The page holds just "/more?from=strip"; the callback must get the full address, resolved
    // against the page.
    EXPECT_EQ(opened[0], server.url("/more?from=strip"));
    view->setVisible(false);
    // The point that opened the link a moment ago now belongs to the game, and the list must not
    // grow.
    EXPECT_FALSE(click(redX - 5, redY - 5)) << "a hidden view takes no clicks";
    EXPECT_EQ(opened.size(), 1u);
}

TEST(SdlWebView, ScrollingByWheelAndDragOnlyWhenAllowed) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    fixtures::OffscreenWindow win(200, 300);
    ASSERT_TRUE(win.ok());
    std::vector<std::string> opened;
    SdlWebViewService::Settings settings = testSettings();
    settings.openLink = [&](const std::string& url) { opened.push_back(url); };
    SdlWebViewService service(settings, win.fonts(), win.loader());
    auto* view = static_cast<SdlWebView*>(service.create());
    // 300 - 100 - 100 leaves rows 100 to 199, so the wheel and the presses below, at y 150 and
    // 190, fall inside the view.
    view->setMargins(0, 100, 0, 100);  // 200 x 100 pixels
    view->setVisible(true);
    view->loadURL(server.url("/tall"));
    ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
    ASSERT_TRUE(view->lastLoadSucceeded());
    service.buildDrawList(200, 300);

    // Negative steps scroll down, towards the end of the page. The result tells whether the view
    // took the event.
    auto wheel = [&](int steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = steps;
        e.wheel.mouseX = 100;
        e.wheel.mouseY = 150;
        return service.handleEvent(e, win.window());
    };
    // The page should follow the pointer, so the distance scrolled is fromY - toY. The press has
    // to fall inside the view, but the movement may end far outside it.
    auto drag = [&](int fromY, int toY) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100;
        e.button.y = fromY;
        service.handleEvent(e, win.window());
        // SDL_Event is a union: writing the motion fields into e would overwrite the button and
        // position that the release still needs.
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 100;
        m.motion.y = toY;
        service.handleEvent(m, win.window());
        e.type = SDL_MOUSEBUTTONUP;
        e.button.y = toY;
        service.handleEvent(e, win.window());
    };

    struct Case {
        const char* name;
        bool enabled;
        std::function<void()> act;
        int scrollY;
    };
    // The expected positions count from the top. A drag from 190 to -5000 asks for 5190 pixels but
    // stops at 2000 - 100 = 1900, where the page's end meets the view's lower edge. With scrolling
    // off the view still takes the wheel event, so the game behind it does not react.
    const std::vector<Case> cases = {
        {"wheel down two steps", true, [&] { EXPECT_TRUE(wheel(-2)); }, 2 * SdlWebViewService::kWheelPixels},
        {"wheel up past the top", true, [&] { wheel(5); }, 0},
        {"drag up by 60", true, [&] { drag(190, 130); }, 60},
        {"drag far beyond the end", true, [&] { drag(190, -5000); }, 1900},
        {"wheel, scrolling off", false, [&] { EXPECT_TRUE(wheel(-2)) << "still the view's step"; }, 0},
        {"drag, scrolling off", false, [&] { drag(190, 130); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->loadURL(server.url("/tall"));  // from the top
        ASSERT_TRUE(pumpUntil(service, [&] { return view->lastLoadFinished(); }));
        service.buildDrawList(200, 300);
        // Set for each case because the view is shared and would otherwise keep the setting of the
        // case before.
        view->setScrollEnabled(c.enabled);
        c.act();
        EXPECT_EQ(view->scrollY(), c.scrollY);
    }
    EXPECT_TRUE(opened.empty()) << "a drag is no click";
}

}  // namespace
