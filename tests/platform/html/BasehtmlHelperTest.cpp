// The web view helpers' operations on the headless backend's recording web views:
// with and without a view, creating, loading, showing and destroying.

#include <new>
#include <string>
#include <vector>

#include "HtmlViewTest.h"
#include "engine/headless/HeadlessWebViewService.h"
#include "engine/services/Services.h"

namespace {

class BasehtmlHelperTest : public HtmlViewTest {};

void expectNoViewAnswers(BasehtmlHelper* helper) {
    EXPECT_TRUE(helper->isLoadFinish());
    EXPECT_FALSE(helper->isLoadSuccess());
    EXPECT_FALSE(helper->isVisible());
    helper->setVisible(true);
    EXPECT_FALSE(helper->isVisible());
    helper->load("http://ads.test/again");
    EXPECT_TRUE(helper->isLoadFinish());
    helper->destroy();
}

TEST_F(BasehtmlHelperTest, AnswersWithoutAView) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        expectNoViewAnswers(helper);
    }
    EXPECT_EQ(runner().webViews().created(), 0);
    EXPECT_EQ(runner().webViews().destroyed(), 0);
}

TEST_F(BasehtmlHelperTest, CreateLoadsTheUrlIntoAHiddenView) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page?app_id=5"));
        const std::vector<engine::HeadlessWebView*> views = runner().webViews().views();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0]->urls(), std::vector<std::string>{"http://ads.test/page?app_id=5"});
        EXPECT_FALSE(helper->isVisible());
        helper->destroy();
    }
}

TEST_F(BasehtmlHelperTest, CreateTwiceKeepsOneView) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/first"));
        ASSERT_TRUE(helper->create("http://ads.test/second"));
        const std::vector<engine::HeadlessWebView*> views = runner().webViews().views();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0]->urls(),
                  (std::vector<std::string>{"http://ads.test/first", "http://ads.test/second"}));
        helper->destroy();
    }
    EXPECT_EQ(runner().webViews().created(), 2);
}

TEST_F(BasehtmlHelperTest, CreateViewRefusesASecondView) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->createView());
        EXPECT_FALSE(helper->createView());
        EXPECT_EQ(runner().webViews().views().size(), 1u);
        helper->destroy();
    }
}

// Without a web view service, or with one that cannot make a view, create is
// false and the helper answers as without a view.
TEST_F(BasehtmlHelperTest, CreateFailsWhenNoViewCanBeMade) {
    struct _tCase {
        const char* name;
        bool serviceInstalled;
    };
    const std::vector<_tCase> cases = {{"service refuses", true}, {"no service", false}};
    for (const _tCase& c : cases) {
        SCOPED_TRACE(c.name);
        runner().webViews().setFailCreate(true);
        if (!c.serviceInstalled) engine::services().webViews = nullptr;
        for (auto [name, helper] : helpers()) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(helper->create("http://ads.test/page"));
            EXPECT_FALSE(helper->createView());
            expectNoViewAnswers(helper);
        }
        engine::services().webViews = &runner().webViews();
        runner().webViews().setFailCreate(false);
    }
    EXPECT_EQ(runner().webViews().created(), 0);
}

TEST_F(BasehtmlHelperTest, LoadFlagsFollowTheView) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page"));
        engine::HeadlessWebView* view = runner().webViews().views().at(0);
        EXPECT_FALSE(helper->isLoadFinish());
        EXPECT_FALSE(helper->isLoadSuccess());

        view->completeLoad(false);
        EXPECT_TRUE(helper->isLoadFinish());
        EXPECT_FALSE(helper->isLoadSuccess());

        helper->load("http://ads.test/page");
        EXPECT_FALSE(helper->isLoadFinish());
        EXPECT_FALSE(helper->isLoadSuccess());
        view->completeLoad(true);
        EXPECT_TRUE(helper->isLoadFinish());
        EXPECT_TRUE(helper->isLoadSuccess());

        EXPECT_EQ(view->urls().size(), 2u);
        helper->destroy();
    }
}

TEST_F(BasehtmlHelperTest, ShowAndHide) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page"));
        engine::HeadlessWebView* view = runner().webViews().views().at(0);
        helper->setVisible(true);
        EXPECT_TRUE(helper->isVisible());
        EXPECT_TRUE(view->isVisible());
        helper->setVisible(false);
        EXPECT_FALSE(helper->isVisible());
        EXPECT_FALSE(view->isVisible());
        helper->destroy();
    }
}

// A destroyed view reports a finished, unsuccessful load and is never shown; a
// later create makes a new one.
TEST_F(BasehtmlHelperTest, DestroyThenOperations) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page"));
        runner().webViews().views().at(0)->completeLoad(true);
        helper->setVisible(true);
        helper->destroy();
        EXPECT_TRUE(runner().webViews().views().empty());
        expectNoViewAnswers(helper);
        EXPECT_TRUE(runner().webViews().views().empty());

        ASSERT_TRUE(helper->create("http://ads.test/page"));
        EXPECT_EQ(runner().webViews().views().size(), 1u);
        helper->destroy();
    }
    EXPECT_EQ(runner().webViews().created(), 4);
    EXPECT_EQ(runner().webViews().destroyed(), 4);
}

TEST_F(BasehtmlHelperTest, NullUrlLoadsNothing) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create(nullptr));
        helper->load(nullptr);
        EXPECT_TRUE(runner().webViews().views().at(0)->urls().empty());
        EXPECT_TRUE(helper->isLoadFinish());
        helper->destroy();
    }
}

// When the backend ends, its views end with it: the helpers answer as without a
// view and never reach the freed view (the sanitizer build checks the last part).
TEST_F(BasehtmlHelperTest, ViewEndsWithItsBackend) {
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page"));
        helper->setVisible(true);
    }
    endBackend();
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        expectNoViewAnswers(helper);
    }
    launch(1080, 1920, 0, 0, 1);
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(helper->create("http://ads.test/page"));
    }
    EXPECT_EQ(runner().webViews().views().size(), 2u);
}

// A service made later at the very address of the ended one is not taken for it:
// the helpers neither reach their freed views nor hand them to the new service
// (the sanitizer build checks the first part).
TEST_F(BasehtmlHelperTest, ViewEndsWithItsServiceEvenWhenANewOneTakesItsPlace) {
    engine::WebViewService* const saved = engine::services().webViews;
    // One piece of memory for both services, so the second has the first one's address.
    alignas(engine::HeadlessWebViewService) unsigned char memory[sizeof(engine::HeadlessWebViewService)];
    auto* first = new (memory) engine::HeadlessWebViewService();
    engine::services().webViews = first;
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(helper->create("http://ads.test/page"));
        helper->setVisible(true);
    }
    ASSERT_EQ(first->views().size(), 2u);
    first->~HeadlessWebViewService();  // the service ends, and its views with it
    auto* second = new (memory) engine::HeadlessWebViewService();
    ASSERT_EQ(engine::services().webViews, static_cast<engine::WebViewService*>(second)) << "the same address";
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        expectNoViewAnswers(helper);
    }
    EXPECT_EQ(second->destroyed(), 0) << "no stale view was handed to the new service";
    for (auto [name, helper] : helpers()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(helper->create("http://ads.test/page"));
    }
    EXPECT_EQ(second->views().size(), 2u);
    for (auto [name, helper] : helpers()) helper->destroy();
    EXPECT_EQ(second->destroyed(), 2);
    engine::services().webViews = saved;
    second->~HeadlessWebViewService();
}

TEST(HtmlSingletons, OneInstanceEach) {
    EXPECT_EQ(htmlIcon::getInstance(), htmlIcon::getInstance());
    EXPECT_EQ(htmlProduction::getInstance(), htmlProduction::getInstance());
    EXPECT_NE(static_cast<BasehtmlHelper*>(htmlIcon::getInstance()),
              static_cast<BasehtmlHelper*>(htmlProduction::getInstance()));
}

}  // namespace
