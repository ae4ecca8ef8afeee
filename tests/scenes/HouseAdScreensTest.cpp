// The house-ad screen and the maker panel on the headless backend, with its
// recording web views and browser: when the house ad is ready and when it reloads,
// its build, close and once-a-run rule, on its own and on the title; the maker
// panel's buttons and when they answer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CommonDispatcher.h"
#include "CommonGlobal.h"
#include "CommonInterface_Desktop.h"
#include "DataSystemManager.h"
#include "DevelopLayer.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "ProductionLayer.h"
#include "TitleScene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/FileService.h"
#include "htmlIcon.h"
#include "htmlProduction.h"
#include "ScreenTest.h"

namespace {

using engine::IntrusivePtr;
using engine::Node;
using engine::SceneRunner;
using engine::Vec2;

// Each case drives a panel frame by frame against the recording backend in m_runner and reads its
// progress from getPanelState(). The cases see 0 before the first frame, 1 once the children are
// built, 2 when the panel stands ready and 4 once it is closed.
class HouseAdScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        TitleScene::ResetRun();  // each case is a run of its own: its first title may show the house ad
        DataSystemManager::getInstance()->Reload();
        // The cases use design units of this 320 x 568 area, with y growing upwards: x = 160 is
        // the middle, and a shade 568 high covers the full height.
        SceneRunner::shared().view().setDesignResolutionSize(320.0f, 568.0f, engine::View::ResolutionPolicy::ShowAll);
        SceneRunner::shared().setContentScaleFactor(2.0f);
    }
    void TearDown() override {
        // The scene goes first, so no panel is left running when the helpers lose their views. The
        // helpers are shared instances, and a view left in one would still be there for the next
        // case.
        SceneRunner::shared().reset();
        htmlProduction::getInstance()->destroy();
        htmlIcon::getInstance()->destroy();
        ScreenTest::TearDown();
    }

    // The house-ad view as the logo scene makes it, its load ended as asked.
    engine::HeadlessWebView* HouseAdView(bool loaded) {
        // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this
        // method has to return the view.
        EXPECT_TRUE(htmlProduction::getInstance()->create(CommonGlobal::getInstance()->m_production_url.c_str()));
        // The newest view stands last in the list, so back() is the one create() has just made.
        engine::HeadlessWebView* view = m_runner->webViews().views().back();
        view->completeLoad(loaded);
        return view;
    }

    // A scene holding one panel, run as the first scene.
    template <class T>
    T* Show() {
        IntrusivePtr<engine::Scene> scene = engine::Scene::create();
        IntrusivePtr<T> layer = engine::create<T>();
        // The running scene keeps the layer alive after the local pointers go. The raw pointer is
        // therefore good only until the scene is reset or another one takes its place.
        T* raw = layer.get();
        scene->addChild(layer);
        SceneRunner::shared().runFirstScene(scene);
        return raw;
    }

};

TEST_F(HouseAdScreensTest, ReadyOnlyOnceLoadedAndAFailedLoadStartsAgain) {
    const std::string url = CommonGlobal::getInstance()->m_production_url;
    EXPECT_FALSE(ProductionLayer::isReady()) << "no view yet";
    ASSERT_TRUE(htmlProduction::getInstance()->create(url.c_str()));
    engine::HeadlessWebView* view = m_runner->webViews().views().back();
    EXPECT_FALSE(ProductionLayer::isReady()) << "still loading";
    EXPECT_EQ(view->urls().size(), 1u) << "a load in progress is left alone";
    view->completeLoad(false);
    EXPECT_FALSE(ProductionLayer::isReady());
    // The repeat goes to the same view, whose address list grows from 1 to 2, so the pointer taken
    // above can also complete the second load.
    ASSERT_EQ(view->urls().size(), 2u) << "the failed load starts again";
    EXPECT_EQ(view->urls().back(), url);
    view->completeLoad(true);
    EXPECT_TRUE(ProductionLayer::isReady());
    // Asking again after a successful load adds no address: the two entries are the first load and
    // its one repeat.
    EXPECT_EQ(view->urls().size(), 2u);
}

TEST_F(HouseAdScreensTest, TheHouseAdShowsItsPageAndClosesOnceForTheRun) {
    // The load has to be complete before the layer is made, since a layer that finds the ad not
    // ready goes straight to state 4.
    engine::HeadlessWebView* view = HouseAdView(true);
    ProductionLayer* ad = Show<ProductionLayer>();
    EXPECT_EQ(ad->getPanelState(), 0);
    EXPECT_FALSE(view->isVisible());
    m_runner->runFrames(1);
    EXPECT_EQ(ad->getPanelState(), 1);
    EXPECT_TRUE(view->isVisible()) << "the page shows once the bar is built";
    ASSERT_NE(ad->getChildByTag(ProductionLayer::TAG_CLOSE), nullptr);
    ASSERT_NE(ad->getChildByTag(ProductionLayer::TAG_BAR), nullptr);
    const Node* shade = ad->getChildByTag(ProductionLayer::TAG_SHADE);
    ASSERT_NE(shade, nullptr);
    EXPECT_FLOAT_EQ(shade->getContentSize().height, 568.0f) << "the shade covers the window";
    const Node* bar = ad->getChildByTag(ProductionLayer::TAG_BAR);
    // This edge has to agree with the bottom margin WebViewPlacement gives the page. On a 1080 x
    // 1920 screen the scale is 1080 / 320 = 3.375, so the bar takes 50 x 3.375 = 168.75 pixels;
    // with the 1.5 free below the area that makes 170.25, a margin of 170.
    EXPECT_NEAR(bar->getBoundingBox().getMaxY(), 50.0f, 0.01f) << "the bar's top edge at 50";
    m_runner->runFrames(1);
    EXPECT_EQ(ad->getPanelState(), 2);
    // The house ad turns its own touch on when it reaches state 2; the maker panel waits for
    // setPanelTouchEnabled.
    EXPECT_TRUE(ad->isPanelTouchEnabled());

    // Two fingers on the close button in one event: closed once.
    const Vec2 close = Centre(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
    m_runner->touches(engine::Touch::Phase::Began, {{0, close}, {1, close}});
    m_runner->runFrames(1);
    EXPECT_EQ(ad->getPanelState(), 4);
    EXPECT_EQ(m_runner->webViews().destroyed(), 1) << "the page's view is destroyed once";
    EXPECT_FALSE(htmlProduction::getInstance()->isVisible());

    // For the rest of the run it is never ready again, and nothing reloads.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ProductionLayer::isReady());
    // A second layer finds no view and is closed before any frame runs. created() still being 1
    // shows that neither isReady() nor the new layer made another view.
    ProductionLayer* again = Show<ProductionLayer>();
    EXPECT_EQ(again->getPanelState(), 4);
    EXPECT_EQ(m_runner->webViews().created(), 1);
}

TEST_F(HouseAdScreensTest, AHouseAdNotReadyClosesAtOnceAndAsksForANewLoad) {
    struct Case {
        const char* name;
        // True ends the load as a failure before the layer is made; false leaves it pending.
        bool finished;
        // The count includes the load create() starts: 2 is that one and its repeat, 1 means the
        // pending load was not disturbed.
        size_t loads;  // loads the view has seen once the layer exists
    } cases[] = {
        {"the load failed", true, 2},
        {"still loading", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(htmlProduction::getInstance()->create(CommonGlobal::getInstance()->m_production_url.c_str()));
        engine::HeadlessWebView* view = m_runner->webViews().views().back();
        if (c.finished) view->completeLoad(false);
        ProductionLayer* ad = Show<ProductionLayer>();
        EXPECT_EQ(ad->getPanelState(), 4);
        EXPECT_EQ(view->urls().size(), c.loads);
        // Two frames would bring a ready ad to state 2, so a layer still at 4 without a close
        // button has skipped the build altogether.
        m_runner->runFrames(2);
        EXPECT_EQ(ad->getPanelState(), 4) << "never built";
        EXPECT_EQ(ad->getChildByTag(ProductionLayer::TAG_CLOSE), nullptr);
        EXPECT_FALSE(view->isVisible());
        SceneRunner::shared().reset();
        // The next row needs a view of its own, or its load count would include this row's.
        htmlProduction::getInstance()->destroy();
    }
}

TEST_F(HouseAdScreensTest, TheMakerPanelsButtonsOpenTheirPages) {
    CommonGlobal* global = CommonGlobal::getInstance();
    struct Case {
        int tag;
        std::string url;  // "" for the close button
    } cases[] = {
        {DevelopLayer::TAG_APPLIST, global->m_maker_applist_url},
        {DevelopLayer::TAG_SITE, global->m_maker_url},
        {DevelopLayer::TAG_SOCIAL_A, DevelopLayer::SocialPage(0)},
        {DevelopLayer::TAG_SOCIAL_B, DevelopLayer::SocialPage(1)},
        {DevelopLayer::TAG_SOCIAL_C, DevelopLayer::SocialPage(2)},
        {DevelopLayer::TAG_CLOSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        DevelopLayer* panel = Show<DevelopLayer>();
        // The browser's record runs on through all the rows, so each row compares with the count
        // just before its own tap.
        const size_t before = m_runner->browser().opened().size();
        m_runner->runFrames(2);
        ASSERT_EQ(panel->getPanelState(), 2);
        panel->setPanelTouchEnabled(true);
        Tap(panel->getChildByTag(c.tag));
        const auto& opened = m_runner->browser().opened();
        // The close row must open nothing and end in state 4, while a link row adds exactly one
        // address and leaves the panel open in state 2.
        if (c.url.empty()) {
            EXPECT_EQ(opened.size(), before);
            EXPECT_EQ(panel->getPanelState(), 4);
        } else {
            ASSERT_EQ(opened.size(), before + 1);
            EXPECT_EQ(opened.back(), c.url);
            EXPECT_EQ(panel->getPanelState(), 2);
        }
        SceneRunner::shared().reset();
    }
}

TEST_F(HouseAdScreensTest, TheMakerPanelIgnoresTouchesUntilBuiltAndEnabled) {
    DevelopLayer* panel = Show<DevelopLayer>();
    // Before its first frame nothing is built: a touch where the app-list button will be does nothing.
    m_runner->touchBegan(Vec2(160.0f, 122.0f));
    m_runner->runFrames(1);
    EXPECT_TRUE(m_runner->browser().opened().empty());
    m_runner->runFrames(2);
    ASSERT_EQ(panel->getPanelState(), 2);
    // State 2 alone does not make the panel answer: it is fully built here, yet the tap has to be
    // lost.
    Tap(panel->getChildByTag(DevelopLayer::TAG_APPLIST));
    EXPECT_TRUE(m_runner->browser().opened().empty()) << "touch not enabled by the title yet";
    panel->setPanelTouchEnabled(true);
    // Two fingers, on the site and on the close button: the link opens, then the panel closes.
    m_runner->touches(engine::Touch::Phase::Began,
                      {{0, Centre(panel->getChildByTag(DevelopLayer::TAG_SITE))},
                       {1, Centre(panel->getChildByTag(DevelopLayer::TAG_CLOSE))}});
    m_runner->runFrames(1);
    // The count covers the whole case, so 1 also proves that the two earlier touches were dropped
    // and not kept for later.
    EXPECT_EQ(m_runner->browser().opened().size(), 1u);
    EXPECT_EQ(panel->getPanelState(), 4);
}

TEST_F(HouseAdScreensTest, TheTitleShowsTheHouseAdOnItsFirstArrivalOnly) {
    // The view is loaded before the title runs, as the title shows the ad on arrival only when it
    // is ready by then.
    engine::HeadlessWebView* view = HouseAdView(true);
    SceneRunner::shared().runFirstScene(TitleScene::scene());
    m_runner->runFrames(3);
    TitleScene* title = nullptr;
    // scene() returns a scene with the title among its children, so the title has to be picked out
    // by type.
    for (const auto& child : SceneRunner::shared().getRunningScene()->getChildren())
        if (auto* t = dynamic_cast<TitleScene*>(child.get())) title = t;
    ASSERT_NE(title, nullptr);
    auto* ad = dynamic_cast<ProductionLayer*>(title->getChildByTag(TitleScene::TAG_HOUSE_AD));
    ASSERT_NE(ad, nullptr) << "the loaded house ad shows on arrival";
    EXPECT_TRUE(view->isVisible());
    m_runner->runFrames(3);
    ASSERT_EQ(ad->getPanelState(), 2);
    // At y = 200 the tap lands on the page, 150 units above the top edge of the close bar at 50.
    m_runner->tap(Vec2(160.0f, 200.0f));
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_HOUSE_AD), ad) << "touches elsewhere do nothing";
    Tap(ad->getChildByTag(ProductionLayer::TAG_CLOSE));
    // Closing only puts the ad in state 4; the title takes it off in the frames that follow, and
    // ad must not be used after that.
    m_runner->runFrames(2);
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_HOUSE_AD), nullptr) << "removed once closed";

    // The next arrival at the title shows no house ad.
    SceneRunner::shared().reset();
    // ResetRun is not called between the two arrivals, so this title still belongs to the same
    // run.
    SceneRunner::shared().runFirstScene(TitleScene::scene());
    m_runner->runFrames(3);
    // The reset dropped the first title with its scene, so the pointer is looked up again in the
    // new one.
    for (const auto& child : SceneRunner::shared().getRunningScene()->getChildren())
        if (auto* t = dynamic_cast<TitleScene*>(child.get())) title = t;
    EXPECT_EQ(title->getChildByTag(TitleScene::TAG_HOUSE_AD), nullptr);
}

}  // namespace
