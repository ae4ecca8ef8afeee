// The game in an offscreen window driven as a desktop player drives it: keys and a
// game controller (SDL's virtual joystick) play the stick as the grow button does,
// the back key closes the panel or list on top before it asks whether to quit, and
// while a dialog or notice stands in the overlay the web views are neither drawn
// nor clicked. Pages and the ranking come from our service on loopback.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "AnnounceLocalLayer.h"
#include "AnnounceLocalScene.h"
#include "ChallangePlayLayer.h"
#include "DataSystemManager.h"
#include "DesktopNotice.h"
#include "DevelopLayer.h"
#include "LogoScene.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "GameScene.h"
#include "ModeLayer.h"
#include "ModeSelectScene.h"
#include "PauseLayer.h"
#include "PlayLayer.h"
#include "ProductionLayer.h"
#include "RankingScene.h"
#include "RankingServiceProcess.h"
#include "SoundLayer.h"
#include "StickRule.h"
#include "TitleScene.h"
#include "WebViewPlacement.h"
#include "WindowLaunch.h"
#include "WorldRankLayer.h"
#include "engine/sdl/SdlInput.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

namespace {

using fixtures::kFrame;
using fixtures::kHeight;
using fixtures::kWidth;
using fixtures::Running;
using Launch = fixtures::WindowLaunch;

constexpr uint32_t kSeed = 5489;

PlayLayer* Play() { return dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer()); }
int State() { return Play() ? Play()->getState() : -1; }
bool Growing() { return State() == 10 || State() == 11; }
bool QuestionUp() { return ExitAdInterface_Desktop::IsShowing(); }

// Frames of growth that bring the stick's tip to the middle of the next tree.
int FramesToCross() {
    const float length = Play()->getCourseEntry(Play()->getScore()).x - StickRule::kBaseX;
    return static_cast<int>(length / (StickRule::kGrowthRate * kFrame) + 0.5f);
}

bool TitleIdle() {
    TitleScene* title = Running<TitleScene>();
    return title && title->getState() == 13 && title->isTouchEnabled();
}

template <class T>
T* TitleChild(int tag) {
    TitleScene* title = Running<TitleScene>();
    return title ? dynamic_cast<T*>(title->getChildByTag(tag)) : nullptr;
}

// A game controller plugged in through SDL's virtual joystick; its buttons are the
// game-controller buttons of the same number.
class VirtualPad {
public:
    VirtualPad() {
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (m_index >= 0) m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad() { unplug(); }
    bool ok() const { return m_joystick != nullptr; }
    void set(SDL_GameControllerButton button, bool down) {
        if (m_joystick) SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void unplug() {
        if (m_joystick) SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
    }

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

class WindowInputLaunchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_service = new RankingServiceProcess(TREELINE_RANKING_SERVER); }
    static void TearDownTestSuite() {
        delete s_service;
        s_service = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_service->IsRunning());
        // The offscreen window never has the focus, and SDL holds back a controller's events
        // from a window without it; a player's window has it.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    }
    static RankingServiceProcess* s_service;
};
RankingServiceProcess* WindowInputLaunchTest::s_service = nullptr;

TEST_F(WindowInputLaunchTest, SpaceEnterAndUpHoldTheGrowButtonAsAFingerDoes) {
    Launch game("http://127.0.0.1:9", "http://127.0.0.1:9", 1.0, 4u << 20, 0, kSeed);
    ASSERT_TRUE(game.ok());
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_RETURN, SDLK_UP}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        ASSERT_TRUE(game.until([] { return State() == 9; }));
        const int score = Play()->getScore();
        const int frames = FramesToCross();
        game.key(key, true);
        game.frame();
        ASSERT_TRUE(Growing()) << "the key holds the grow button";
        EXPECT_TRUE(Play()->getChildByTag(PlayLayer::TAG_GROW_BUTTON_ON)->isVisible()) << "shown held";
        game.frames(frames - 1);
        // The stick grew as under a finger: the growth rate for each frame held, the first included.
        EXPECT_NEAR(Play()->getStickLength(), StickRule::kGrowthRate * kFrame * float(frames), 0.01f);
        game.key(key, false);
        game.frame();
        EXPECT_FALSE(Growing()) << "released, the stick is laid";
        ASSERT_TRUE(game.until([&] { return Play()->getScore() == score + 1 && State() == 9; }))
            << "the stick laid by the key reaches the tree";
    }
}

// The challenge plays its stick button by the same keys.
TEST_F(WindowInputLaunchTest, SpaceHoldsTheChallengesStickButton) {
    Launch game("http://127.0.0.1:9", "http://127.0.0.1:9", 1.0, 4u << 20, 13, kSeed);
    ASSERT_TRUE(game.ok());
    auto challenge = [] { return dynamic_cast<ChallangePlayLayer*>(GameScene::RunningPlayLayer()); };
    ASSERT_TRUE(game.until([&] {
        AnnounceLocalScene* screen = Running<AnnounceLocalScene>();
        if (AnnounceLocalLayer* announce = screen ? screen->getAnnounceLayer() : nullptr) {
            engine::Node* start = announce->getChildByTag(AnnounceLocalLayer::TAG_START_BUTTON);
            if (start && start->isVisible()) game.tap(start);
        }
        return challenge() && challenge()->getState() == 13;
    }));
    game.key(SDLK_SPACE, true);
    game.frames(20);
    const int held = challenge()->getState();
    EXPECT_TRUE(held == 14 || held == 15) << "growing, state " << held;
    game.key(SDLK_SPACE, false);
    game.frame();
    EXPECT_GE(challenge()->getState(), 18) << "released, the stick is laid";
}

TEST_F(WindowInputLaunchTest, AKeyHeldWhenADialogOpensEndsThereAsAFingerDoes) {
    Launch game("http://127.0.0.1:9", "http://127.0.0.1:9", 1.0, 4u << 20, 0, kSeed);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.until([] { return State() == 9; }));
    game.key(SDLK_SPACE, true);
    game.frames(10);
    ASSERT_TRUE(Growing());
    game.press(SDLK_ESCAPE);  // the quit question opens over the held key
    ASSERT_TRUE(QuestionUp());
    EXPECT_FALSE(Growing()) << "the dialog cancelled the key's touch: the stick is laid";
    const float laid = Play()->getStickLength();
    game.frames(5);
    game.key(SDLK_SPACE, false);  // released under the dialog: the dialog's, nothing more happens
    game.frames(5);
    EXPECT_EQ(Play()->getStickLength(), laid);
    game.press(SDLK_ESCAPE);
    EXPECT_FALSE(QuestionUp()) << "the back key closes the question";
    EXPECT_EQ(game.quits(), 0);
}

TEST_F(WindowInputLaunchTest, AGameControllerGrowsWithAPausesWithStartAndGoesBackWithB) {
    Launch game("http://127.0.0.1:9", "http://127.0.0.1:9", 1.0, 4u << 20, 0, kSeed);
    ASSERT_TRUE(game.ok());
    ASSERT_TRUE(game.until([] { return State() == 9; }));
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->ok()) << SDL_GetError();
    ASSERT_TRUE(game.until([&] { return game.runner().input().controllers() == 1; })) << "plugged in while playing";

    const int frames = FramesToCross();
    pad->set(SDL_CONTROLLER_BUTTON_A, true);
    game.frame();
    ASSERT_TRUE(Growing()) << "A holds the grow button";
    game.frames(frames - 1);
    pad->set(SDL_CONTROLLER_BUTTON_A, false);
    game.frame();
    ASSERT_TRUE(game.until([] { return Play()->getScore() == 1 && State() == 9; })) << "A crossed a tree";

    // Start pauses; B is the back key (the question), and B again closes it.
    pad->set(SDL_CONTROLLER_BUTTON_START, true);
    game.frame();
    pad->set(SDL_CONTROLLER_BUTTON_START, false);
    game.frame();
    EXPECT_TRUE(Play()->IsPauseGame()) << "Start paused the game";
    for (bool up : {true, false}) {
        pad->set(SDL_CONTROLLER_BUTTON_B, true);
        game.frame();
        pad->set(SDL_CONTROLLER_BUTTON_B, false);
        game.frame();
        EXPECT_EQ(QuestionUp(), up);
    }

    // Pulled out with A held: the button is released with it; plugged in again, it plays on.
    ASSERT_TRUE(game.until([&] {
        game.tap(Play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER)->getChildByTag(PauseLayer::TAG_CONTINUE));
        return !Play()->IsPauseGame();
    }));
    ASSERT_TRUE(game.until([] { return State() == 9; }));
    pad->set(SDL_CONTROLLER_BUTTON_A, true);
    game.frames(3);
    ASSERT_TRUE(Growing());
    pad->unplug();
    ASSERT_TRUE(game.until([&] { return game.runner().input().controllers() == 0; }));
    EXPECT_FALSE(Growing()) << "the controller went with its button held: the stick is laid";
    pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(pad->ok());
    EXPECT_TRUE(game.until([&] { return game.runner().input().controllers() == 1; })) << "plugged in again";
}

TEST_F(WindowInputLaunchTest, TheBackKeyClosesThePanelOnTopBeforeItAsksWhetherToQuit) {
    const std::string base = s_service->BaseUrl();
    Launch game(base, base);
    ASSERT_TRUE(game.ok());
    ProductionLayer* ad = nullptr;
    ASSERT_TRUE(game.until([&] {
        ad = TitleChild<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
        return ad && ad->getPanelState() == 2 && ad->isPanelTouchEnabled();
    }));
    game.press(SDLK_ESCAPE);
    EXPECT_FALSE(QuestionUp()) << "the house ad is on top";
    EXPECT_FALSE(htmlProduction::getInstance()->isVisible()) << "Escape closed the house ad as its close button does";
    ASSERT_TRUE(game.until(TitleIdle));

    // The title's panels, each opened by its button and closed by the back key (Backspace too).
    auto answering = [](engine::Node* node) {
        if (auto* sound = dynamic_cast<SoundLayer*>(node)) return sound->getPanelState() == 2 && sound->isPanelTouchEnabled();
        if (auto* maker = dynamic_cast<DevelopLayer*>(node)) return maker->getPanelState() == 2 && maker->isPanelTouchEnabled();
        return false;
    };
    struct Panel {
        const char* name;
        int button;
        int panel;
        SDL_Keycode key;
    } panels[] = {{"sound", TitleScene::TAG_SOUND, TitleScene::TAG_SOUND_PANEL, SDLK_ESCAPE},
                  {"maker", TitleScene::TAG_MAKER, TitleScene::TAG_MAKER_PANEL, SDLK_BACKSPACE}};
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        TitleScene* title = Running<TitleScene>();
        if (p.button == TitleScene::TAG_SOUND) {
            game.tap(title->getChildByTag(TitleScene::TAG_MENU));
            ASSERT_TRUE(game.until([&] { return title->isMenuOpen() && TitleIdle(); }));
        }
        game.tap(title->getChildByTag(p.button));
        ASSERT_TRUE(game.until([&] { return answering(title->getChildByTag(p.panel)); }));
        game.press(p.key);
        EXPECT_FALSE(QuestionUp()) << "the panel is on top";
        ASSERT_TRUE(game.until([&] { return title->getChildByTag(p.panel) == nullptr && TitleIdle(); }))
            << "the back key closed the panel as its button does";
        EXPECT_FALSE(QuestionUp());
    }

    // Nothing open on the title: the back key asks, and again closes the question.
    game.press(SDLK_ESCAPE);
    EXPECT_TRUE(QuestionUp());
    game.press(SDLK_ESCAPE);
    EXPECT_FALSE(QuestionUp());

    // Mode select's level panel slides out on the back key (a player past the first game sees every mode).
    DataSystemManager::getInstance()->getData().m_firstRun = 0;
    game.tap(Running<TitleScene>()->getChildByTag(TitleScene::TAG_GAMESTART));
    ASSERT_TRUE(game.until([] { return Running<ModeSelectScene>() && Running<ModeSelectScene>()->isTouchEnabled(); }));
    ModeSelectScene* modes = Running<ModeSelectScene>();
    ASSERT_TRUE(game.until([&] { return modes->getState() == 2 || modes->getState() == 6; }));
    if (modes->getState() == 2) {
        // A first visit shows the notice: the back key closes it as its close button does.
        game.press(SDLK_ESCAPE);
        EXPECT_TRUE(game.until([&] { return !modes->getChildByTag(ModeSelectScene::TAG_NOTICE_CLOSE); }));
        EXPECT_FALSE(QuestionUp());
        ASSERT_TRUE(game.until([&] { return modes->getState() == 6 && modes->isTouchEnabled(); }));
    }
    game.tap(modes->getChildByTag(ModeSelectScene::TAG_LV99));
    auto* level = dynamic_cast<ModeLayer*>(modes->getChildByTag(ModeSelectScene::TAG_MODE_LAYER));
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(game.until([&] { return level->isVisible() && level->isPanelTouchEnabled(); }));
    game.press(SDLK_ESCAPE);
    EXPECT_FALSE(QuestionUp());
    ASSERT_TRUE(game.until([&] { return !level->isVisible(); })) << "the level panel slid out";
    ASSERT_TRUE(game.until([&] { return modes->isTouchEnabled(); }));
    game.press(SDLK_ESCAPE);
    EXPECT_TRUE(QuestionUp()) << "with nothing open on mode select the back key asks";
    game.press(SDLK_ESCAPE);
}

// Over the house ad and the icon strip, a dialog hides the page: none of its pixels
// show, and a click where its link is reaches neither the page nor the game below.
TEST_F(WindowInputLaunchTest, DialogsAndNoticesStandOverTheWebViews) {
    const std::string base = s_service->BaseUrl();
    Launch game(base, base);
    ASSERT_TRUE(game.ok());
    auto count = [&](uint32_t rgb) {
        engine::sdl::SdlRenderer::Pixels_t px = game.pixels();
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += (px.at(x, y) >> 8) == rgb ? 1 : 0;
        return n;
    };
    const uint32_t kAdPaper = 0xfde9c0u, kStripPaper = 0xfff8eau;
    ASSERT_TRUE(game.until([] {
        ProductionLayer* ad = TitleChild<ProductionLayer>(TitleScene::TAG_HOUSE_AD);
        return ad && ad->getPanelState() == 2;
    }));
    const WebViewPlacement::_tMargins m = WebViewPlacement::Production(WebViewPlacement::Screen());
    const int linkX = kWidth / 2, linkY = m.top + 30;  // the banner, a link to the modes page
    ASSERT_GT(count(kAdPaper), 1000);
    game.click(linkX, linkY);
    const size_t opens = game.opened(1).size();
    ASSERT_EQ(opens, 1u) << "uncovered, a click on the banner opens its link";

    struct Cover {
        const char* name;
        std::function<void()> show;
        std::function<void()> hide;
    } covers[] = {
        {"the quit question", [] { ExitAdDispatcher::getInstance()->Display(); },
         [&] { game.press(SDLK_ESCAPE); }},
        {"a notice", [] { DesktopNotice::Show("テスト"); },
         [] { engine::SceneRunner::shared().overlay()->removeChildByTag(DesktopNotice::kOverlayTag); }},
    };
    for (Cover& c : covers) {
        SCOPED_TRACE(c.name);
        c.show();
        game.frame();
        EXPECT_EQ(count(kAdPaper), 0) << "the house ad is hidden under it";
        game.click(linkX, linkY);
        EXPECT_EQ(game.opened(0).size(), opens) << "the click did not reach the page";
        c.hide();
        game.frame();
        EXPECT_GT(count(kAdPaper), 1000) << "the page is back once it has gone";
    }
    EXPECT_FALSE(QuestionUp());

    // The icon strip on the idle title: the back key's question hides it and takes the click.
    game.tap(TitleChild<ProductionLayer>(TitleScene::TAG_HOUSE_AD)->getChildByTag(ProductionLayer::TAG_CLOSE));
    ASSERT_TRUE(game.until([] { return TitleIdle() && htmlIcon::getInstance()->isVisible(); }));
    game.frames(2);
    ASSERT_GT(count(kStripPaper), 1000);
    game.press(SDLK_ESCAPE);
    ASSERT_TRUE(QuestionUp());
    EXPECT_EQ(count(kStripPaper), 0) << "the strip is hidden under the question";
    const WebViewPlacement::_tMargins icon = WebViewPlacement::Icon(WebViewPlacement::Screen());
    for (int x = kWidth / 8; x < kWidth; x += kWidth / 4) game.click(x, (icon.top + kHeight - icon.bottom) / 2);
    EXPECT_EQ(game.opened(0).size(), opens) << "no click on the icons under the question opened the browser";
    EXPECT_TRUE(QuestionUp()) << "the clicks were the question's";
    game.press(SDLK_ESCAPE);
    EXPECT_FALSE(QuestionUp());
    EXPECT_GT(count(kStripPaper), 1000);

    // The pause menu shows the strip too: paused by P, the question hides it there as well.
    DataSystemManager::getInstance()->getData().m_firstRun = 0;
    game.tap(Running<TitleScene>()->getChildByTag(TitleScene::TAG_GAMESTART));
    ASSERT_TRUE(game.until([] {
        ModeSelectScene* modes = Running<ModeSelectScene>();
        return modes && (modes->getState() == 2 || modes->getState() == 6) && modes->isTouchEnabled();
    }));
    if (Running<ModeSelectScene>()->getState() == 2) {
        game.press(SDLK_ESCAPE);  // the notice of a first visit
        ASSERT_TRUE(game.until([] { return Running<ModeSelectScene>()->getState() == 6; }));
    }
    game.tap(Running<ModeSelectScene>()->getChildByTag(ModeSelectScene::TAG_NORMAL));
    ASSERT_TRUE(game.until([] { return State() == 9; }));
    game.press(SDLK_p);
    ASSERT_TRUE(Play()->IsPauseGame());
    ASSERT_TRUE(game.until([] { return htmlIcon::getInstance()->isVisible(); }));
    game.frames(2);
    ASSERT_GT(count(kStripPaper), 1000);
    game.press(SDLK_ESCAPE);
    ASSERT_TRUE(QuestionUp());
    EXPECT_EQ(count(kStripPaper), 0) << "the pause menu's strip is hidden under the question";
    for (int x = kWidth / 8; x < kWidth; x += kWidth / 4) game.click(x, (icon.top + kHeight - icon.bottom) / 2);
    EXPECT_EQ(game.opened(0).size(), opens);
    game.press(SDLK_ESCAPE);
    EXPECT_GT(count(kStripPaper), 1000);
    EXPECT_TRUE(Play()->IsPauseGame()) << "still paused, untouched";
}

// The logo's status line ("通信中・・", then "通信終了しました") reads cleanly: the picture
// under its box holds nothing but the dark background, in a portrait and a landscape window.
TEST_F(WindowInputLaunchTest, TheLogoLeavesRoomForItsStatusLine) {
    for (auto [w, h] : {std::pair{kWidth, kHeight}, std::pair{kHeight, kWidth}, std::pair{540, 1170}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Launch game("http://127.0.0.1:9", "http://127.0.0.1:9", 1.0, 4u << 20, -1, 0, w, h);
        ASSERT_TRUE(game.ok());
        LogoScene* logo = nullptr;
        engine::Node* status = nullptr;
        ASSERT_TRUE(game.until([&] {
            logo = Running<LogoScene>();
            status = logo ? logo->getChildByTag(LogoScene::TAG_STATUS) : nullptr;
            return status && status->isVisible();
        }));
        // The box of the longer text, centred as it is drawn at the end, and of the
        // dots, which start at its left edge.
        auto* label = dynamic_cast<engine::SystemText*>(status);
        ASSERT_NE(label, nullptr);
        label->setString("通信終了しました");
        const engine::Size size = label->getContentSize();
        const engine::Vec2 at = status->getParent()->convertToWorldSpace(status->getPosition());
        const engine::View& view = engine::SceneRunner::shared().view();
        const engine::Vec2 a = view.designToPixel(engine::Vec2(120.0f - 4.0f, at.y + size.height * 0.5f + 2.0f));
        const engine::Vec2 b = view.designToPixel(engine::Vec2(160.0f + size.width * 0.5f + 4.0f, at.y - size.height * 0.5f - 2.0f));
        const engine::Vec2 a2 = view.designToPixel(engine::Vec2(160.0f - size.width * 0.5f - 4.0f, at.y));
        status->setVisible(false);
        engine::sdl::SdlRenderer::Pixels_t px = game.pixels();
        int bright = 0, inside = 0;
        for (int y = int(a.y); y <= int(b.y); ++y) {
            for (int x = int(std::min(a.x, a2.x)); x <= int(b.x); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                ++inside;
                const uint32_t p = px.at(x, y);
                const int r = int(p >> 24), g = int((p >> 16) & 0xff), bl = int((p >> 8) & 0xff);
                if (std::max({r, g, bl}) > 150) ++bright;
            }
        }
        EXPECT_GT(inside, 500);
        EXPECT_EQ(bright, 0) << "the logo's art lies under the status line";
    }
}

}  // namespace
