// Where the house-ad page and the icon strip stand on screens of different shapes,
// insets and densities, as launch configures them; what each view is told besides.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "HtmlViewTest.h"
#include "WebViewPlacement.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneRunner.h"

namespace {

struct _tScreenCase {
    const char* name;
    float width, height;          // pixels
    float insetTop, insetBottom;  // density-independent units
    float density;
    std::array<int, 4> production;  // left, top, right, bottom, pixels
    std::array<int, 4> icon;
};

const std::vector<_tScreenCase> kScreens = {
    // Taller than the design area by a hair: 1.5 pixels free above and below.
    {"16:9 phone", 1080, 1920, 0, 0, 1, {0, 1, 0, 170}, {0, 1669, 0, 0}},
    // Wider than the design area: 191 pixels free on each side.
    {"4:3 tablet", 1536, 2048, 0, 0, 1, {191, 0, 191, 180}, {191, 1780, 191, 0}},
    // The design area stands below the cutout: the page starts exactly there.
    {"tall, top cutout", 1080, 2280, 80, 0, 1, {0, 80, 0, 168}, {0, 2015, 0, 0}},
    {"tall, both bands", 1080, 2340, 80, 40, 1, {0, 80, 0, 208}, {0, 2030, 0, 40}},
    // A top inset of exactly 1 moves nothing: the design area stays centred.
    {"tall, top inset of 1", 1080, 2280, 1, 0, 1, {0, 0, 0, 169}, {0, 2023, 0, 0}},
    // Only a bottom band: the centred design area leaves 30 pixels above it.
    {"tall, bottom band", 1080, 2400, 0, 60, 1, {0, 30, 0, 198}, {0, 2076, 0, 60}},
    // 2:1 is tall with the 640 design height; its scales are equal, so nothing is free.
    {"2:1 phone", 1080, 2160, 0, 0, 1, {0, 0, 0, 168}, {0, 1905, 0, 0}},
    // Wider than the design area with a cutout: the page keeps below the cutout and
    // still ends where the 50-unit close bar begins.
    {"wide, top cutout", 1200, 1920, 60, 0, 1, {59, 60, 59, 169}, {59, 1669, 59, 0}},
    // The 16:9 phone at density 2: the same layout in twice as many pixels.
    {"16:9 phone, density 2", 2160, 3840, 0, 0, 2, {0, 3, 0, 340}, {0, 3339, 0, 0}},
    // A landscape desktop window: the design area (scale 720 / 568) stands in the middle,
    // 437 pixels free on each side; the close bar takes 63 pixels, the strip 93.9.
    {"landscape desktop window", 1280, 720, 0, 0, 1, {437, 0, 437, 63}, {437, 626, 437, 0}},
};

class WebViewPlacementTest : public HtmlViewTest {};

// Collects the log's lines while it lives.
struct _tLogCapture {
    std::vector<std::string> lines;
    _tLogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~_tLogCapture() { engine::setLogSink(nullptr); }
};

TEST_F(WebViewPlacementTest, MarginsOnEachScreen) {
    for (const _tScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        launch(c.width, c.height, c.insetTop, c.insetBottom, c.density);
        ASSERT_TRUE(htmlProduction::getInstance()->create("http://ads.test/screen"));
        ASSERT_TRUE(htmlIcon::getInstance()->create("http://ads.test/icon"));
        const std::vector<engine::HeadlessWebView*> views = runner().webViews().views();
        ASSERT_EQ(views.size(), 2u);
        EXPECT_EQ(views[0]->margins(), c.production);
        EXPECT_EQ(views[1]->margins(), c.icon);
    }
}

TEST_F(WebViewPlacementTest, ViewsStartHiddenAndOnlyTheIconStripStopsScrolling) {
    ASSERT_TRUE(htmlProduction::getInstance()->create("http://ads.test/screen"));
    ASSERT_TRUE(htmlIcon::getInstance()->create("http://ads.test/icon"));
    const std::vector<engine::HeadlessWebView*> views = runner().webViews().views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_FALSE(views[0]->isVisible());
    EXPECT_FALSE(views[1]->isVisible());
    EXPECT_TRUE(views[0]->scrollEnabled());
    EXPECT_FALSE(views[1]->scrollEnabled());
}

// A window resized after launch keeps the design area launch chose: the house ad and the
// icon strip stand in it, each view placed again for the new frame (a phone turned
// upright has rows above and below the area; one turned sideways, columns beside it).
TEST_F(WebViewPlacementTest, AResizedWindowKeepsBothViewsInsideTheDesignArea) {
    struct _tResizeCase {
        const char* name;
        float launchWidth, launchHeight, width, height;
    };
    const std::vector<_tResizeCase> cases = {
        {"landscape phone turned upright", 2532, 1170, 1170, 2532},
        {"the layout's own window made tall", 640, 1136, 600, 1400},
        {"the layout's own window made wide", 640, 1136, 1920, 1080},
        {"a tall phone turned sideways", 1170, 2532, 2532, 1170},
    };
    for (const _tResizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        launch(c.launchWidth, c.launchHeight, 0, 0, 1);
        engine::SceneRunner::shared().view().setFrameSize(c.width, c.height);
        const WebViewPlacement::_tScreen screen = WebViewPlacement::Screen();
        EXPECT_EQ(screen.resized, 1);
        // The fitted design area, pixels.
        const engine::Size design = engine::SceneRunner::shared().view().getDesignResolutionSize();
        const float scale = std::min(c.width / design.width, c.height / design.height);
        const float areaLeft = (c.width - design.width * scale) / 2, areaTop = (c.height - design.height * scale) / 2;
        for (const auto& [view, m] : {std::pair{"house ad", WebViewPlacement::Production(screen)},
                                      std::pair{"icon strip", WebViewPlacement::Icon(screen)}}) {
            SCOPED_TRACE(view);
            EXPECT_NEAR(m.left, areaLeft, 1.0f);
            EXPECT_NEAR(m.right, areaLeft, 1.0f);
            EXPECT_GE(m.top, areaTop - 1.0f);
            EXPECT_GE(m.bottom, areaTop - 1.0f);
            EXPECT_GT(c.height - m.top - m.bottom, 0);
        }
        // The strip stands on the area's bottom edge.
        EXPECT_NEAR(WebViewPlacement::Icon(screen).bottom, areaTop, 1.0f);
    }
}

// The placement terms are logged once per view, in the given formats.
TEST_F(WebViewPlacementTest, LogsThePlacementTerms) {
    struct _tLogCase {
        const char* name;
        float width, height, insetTop;
        float t, b, addY, rate;  // production: rate unused
    };
    const std::vector<_tLogCase> production = {
        {"4:3 tablet", 1536, 2048, 0, 0.0f, 0.0f, 0.0f, 0.0f},
        {"tall, top cutout", 1080, 2280, 80, 40.0f, 0.0f, 40.0f, 0.0f},
    };
    const std::vector<_tLogCase> icon = {
        {"4:3 tablet", 1536, 2048, 0, 1780.8696f, 0.0f, 0.0f, 3.0704648f},
        {"tall, top cutout", 1080, 2280, 80, 2015.8201f, 0.0f, 40.0f, 3.0365511f},
    };
    _tLogCapture log;
    std::vector<std::string>& lines = log.lines;
    for (const _tLogCase& c : production) {
        SCOPED_TRACE(c.name);
        launch(c.width, c.height, c.insetTop, 0, 1);
        lines.clear();
        ASSERT_TRUE(htmlProduction::getInstance()->create("http://ads.test/screen"));
        ASSERT_EQ(lines.size(), 1u);
        float t = -1, b = -1, addY = -1;
        char rest = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "t = %f, b = %f, add_y = %f%c", &t, &b, &addY, &rest), 3)
            << lines[0];
        EXPECT_NEAR(t, c.t, 1e-3);
        EXPECT_NEAR(b, c.b, 1e-3);
        EXPECT_NEAR(addY, c.addY, 1e-3);
    }
    for (const _tLogCase& c : icon) {
        SCOPED_TRACE(c.name);
        launch(c.width, c.height, c.insetTop, 0, 1);
        lines.clear();
        ASSERT_TRUE(htmlIcon::getInstance()->create("http://ads.test/icon"));
        ASSERT_EQ(lines.size(), 1u);
        float t = -1, b = -1, addY = -1, rate = -1;
        char rest = 0;
        ASSERT_EQ(std::sscanf(lines[0].c_str(), "t = %f, b = %f, add_y = %f, rate = %f%c", &t, &b, &addY,
                              &rate, &rest),
                  4)
            << lines[0];
        EXPECT_NEAR(t, c.t, 1e-2);
        EXPECT_NEAR(b, c.b, 1e-3);
        EXPECT_NEAR(addY, c.addY, 1e-3);
        EXPECT_NEAR(rate, c.rate, 1e-5);
    }
}

}  // namespace
