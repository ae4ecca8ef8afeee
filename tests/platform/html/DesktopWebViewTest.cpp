// The helpers over the desktop's real web views, loading pages from a server on
// 127.0.0.1: the load flags as the screens poll them.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "HtmlViewTest.h"
#include "engine/sdl/SdlWebViewService.h"
#include "engine/services/Services.h"

namespace {

using Clock = std::chrono::steady_clock;

class PageServer {
public:
    PageServer() {
        m_server.Get(
            "/api/production/icon/icon_index.php", [](const httplib::Request& rq, httplib::Response& rs) {
                rs.set_content(
                    "<html><head><title>Icons " + rq.get_param_value("app_id") + "</title></head></html>",
                    "text/html");
            });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& rs) {
            rs.status = 404;
            rs.set_content("<title>Not here</title>", "text/html");
        });
        m_server.set_keep_alive_max_count(
            1);  // one request per connection: stop() need not wait for idle ones
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PageServer() {
        m_server.stop();
        m_thread.join();
    }
    bool ok() const { return m_port > 0; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
};

class DesktopWebViewTest : public HtmlViewTest {
protected:
    void SetUp() override {
        HtmlViewTest::SetUp();
        m_headless = engine::services().webViews;
        engine::services().webViews = &m_service;
    }
    void TearDown() override {
        htmlProduction::getInstance()->destroy();
        htmlIcon::getInstance()->destroy();
        engine::services().webViews = m_headless;
        HtmlViewTest::TearDown();
    }

    // Delivers page answers until the helper's load has ended; false if it never
    // does (a hang guard, not a timing check).
    bool pumpUntilFinished(BasehtmlHelper* helper) {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (!helper->isLoadFinish()) {
            if (Clock::now() > end) return false;
            m_service.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    engine::sdl::SdlWebViewService m_service;

private:
    engine::WebViewService* m_headless = nullptr;
};

TEST_F(DesktopWebViewTest, LoadFlagsFromARealServer) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    struct _tCase {
        const char* path;
        bool success;
    };
    const std::vector<_tCase> cases = {
        {"/api/production/icon/icon_index.php?app_id=5", true},
        {"/missing", false},
    };
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        for (const _tCase& c : cases) {
            SCOPED_TRACE(c.path);
            ASSERT_TRUE(helper->create(server.url(c.path).c_str()));
            EXPECT_FALSE(helper->isLoadFinish());
            ASSERT_TRUE(pumpUntilFinished(helper));
            EXPECT_EQ(helper->isLoadSuccess(), c.success);
            EXPECT_FALSE(helper->isVisible());
        }
        EXPECT_EQ(m_service.views(), 1u);
        helper->destroy();
        EXPECT_EQ(m_service.views(), 0u);
    }
}

// A reload after a failed load succeeds once the page is there, the way the title
// reloads the icon strip.
TEST_F(DesktopWebViewTest, ReloadAfterAFailure) {
    PageServer server;
    ASSERT_TRUE(server.ok());
    htmlIcon* icon = htmlIcon::getInstance();
    ASSERT_TRUE(icon->create(server.url("/missing").c_str()));
    ASSERT_TRUE(pumpUntilFinished(icon));
    ASSERT_FALSE(icon->isLoadSuccess());
    icon->load(server.url("/api/production/icon/icon_index.php?app_id=5").c_str());
    ASSERT_TRUE(pumpUntilFinished(icon));
    EXPECT_TRUE(icon->isLoadSuccess());
}

}  // namespace
