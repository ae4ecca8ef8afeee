// The desktop's answers to what a phone's Java side does: house promotions for
// the rewarded video and the interstitial, the quit question of the exit ad,
// sharing to the clipboard with a notice, the invisible banner and the consent
// area. Driven frame by frame through the headless backend with scripted taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BannerAdDispatcher.h"
#include "BannerAdInterface_Desktop.h"
#include "DesktopNotice.h"
#include "DesktopPanel.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "GDPRDispatcher.h"
#include "GDPRInterface_Desktop.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Desktop.h"
#include "MovieRewardDispatcher.h"
#include "MovieRewardInterface_Desktop.h"
#include "NativeControllerJni.h"
#include "ShareDispatcher.h"
#include "ShareInterface_Desktop.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/InputListener.h"
#include "engine/scene/Layer.h"
#include "engine/text/SystemText.h"

namespace {

// The centre of a node in design units (world space), where a tap hits it.
engine::Vec2 centreOf(engine::Node* node) {
    // Half the size is the middle in the node's own space; the conversion then adds the placement
    // of its parents. A 100 by 40 node starts from (50, 20).
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
}

// The button of a panel whose label reads text, or null.
engine::Node* buttonOf(DesktopPanel* panel, const std::string& text) {
    // Null is accepted so that the result of Panel() can be passed straight in, whether or not a
    // panel is up.
    if (panel == nullptr) return nullptr;
    // A button is a direct child of the panel node and its label is a child of the button, so the
    // search goes exactly two levels down. It returns the button, not the label, so that a tap is
    // aimed at the button's own area.
    for (const auto& child : panel->panel()->getChildren()) {
        for (const auto& grand : child->getChildren()) {
            auto* label = dynamic_cast<engine::SystemText*>(grand.get());
            if (label != nullptr && label->getString() == text) return child.get();
        }
    }
    return nullptr;
}

// Looks one level down only, so it finds texts placed directly on the panel but not button labels,
// which sit a level deeper where buttonOf looks. The whole text has to match.
bool panelHasText(DesktopPanel* panel, const std::string& text) {
    if (panel == nullptr) return false;
    for (const auto& child : panel->panel()->getChildren()) {
        auto* label = dynamic_cast<engine::SystemText*>(child.get());
        if (label != nullptr && label->getString() == text) return true;
    }
    return false;
}

// A scene whose layer records every phase of the touches that reach the game.
class GameTouchLog {
public:
    // The handlers capture this, so the object must stay in place and alive for as long as the
    // runner can deliver touches. The tests keep it as a local and send no input after it is gone.
    GameTouchLog() {
        m_scene = engine::Scene::create();
        engine::IntrusivePtr<engine::Layer> layer = engine::Layer::create();
        engine::IntrusivePtr<engine::TouchListener> touches = engine::TouchListener::create();
        // Builds one handler per phase; each call adds a single letter, however many touches it
        // carries. A plain tap therefore reads "be", and a touch taken away by a panel reads "bc".
        auto note = [this](char phase) {
            return [this, phase](const std::vector<engine::Touch*>&, engine::InputEvent*) { m_phases += phase; };
        };
        touches->onTouchesBegan = note('b');
        touches->onTouchesEnded = note('e');
        touches->onTouchesCancelled = note('c');
        engine::SceneRunner::shared().inputRouter().attach(touches, layer.get());
        m_scene->addChild(layer);
        engine::SceneRunner::shared().runFirstScene(m_scene);
    }
    const std::string& phases() const { return m_phases; }

private:
    engine::IntrusivePtr<engine::Scene> m_scene;
    std::string m_phases;  // b(egan), e(nded), c(ancelled), in order
};

// A scene whose layer counts the touches and keys that reach the game.
class GameUnderneath {
public:
    // Only the start of a touch and the press of a key are counted, so one tap adds 1 to the
    // touches and its release adds nothing.
    explicit GameUnderneath(engine::HeadlessRunner&) {
        m_scene = engine::Scene::create();
        engine::IntrusivePtr<engine::Layer> layer = engine::Layer::create();
        engine::IntrusivePtr<engine::TouchListener> touches = engine::TouchListener::create();
        touches->onTouchesBegan = [this](const std::vector<engine::Touch*>&, engine::InputEvent*) { ++m_touches; };
        engine::IntrusivePtr<engine::KeyListener> keys = engine::KeyListener::create();
        keys->onKeyPressed = [this](engine::KeyCode, engine::InputEvent*) { ++m_keys; };
        engine::SceneRunner::shared().inputRouter().attach(touches, layer.get());
        engine::SceneRunner::shared().inputRouter().attach(keys, layer.get());
        m_scene->addChild(layer);
        engine::SceneRunner::shared().runFirstScene(m_scene);
    }
    int touches() const { return m_touches; }
    int keys() const { return m_keys; }

private:
    engine::IntrusivePtr<engine::Scene> m_scene;
    int m_touches = 0;
    int m_keys = 0;
};

class DesktopServicesTest : public testing::Test {
protected:
    // The dispatchers are shared by the whole process, so an implementation left in place would
    // still answer in the next test. The banner and consent dispatchers are not covered here; the
    // test that uses them clears them itself.
    void TearDown() override {
        MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
        InterstitialDispatcher::getInstance()->SetInterface(nullptr);
        ExitAdDispatcher::getInstance()->SetInterface(nullptr);
        ShareDispatcher::getInstance()->SetInterface(nullptr);
    }
    // A member of the fixture, so every test gets a new one and it still exists while TearDown()
    // removes the implementations.
    engine::HeadlessRunner m_runner;
};

// Five rounds run on the same implementation, so each one also checks that the last close left it
// ready to load again. The watched time is measured against the 2 seconds given to the
// constructor: 1.5 seconds earns nothing, 2.1 earns the reward, and the way of closing makes no
// difference.
TEST_F(DesktopServicesTest, RewardedPromotionGrantsTheRewardOnlyWhenWatchedToTheEnd) {
    GameUnderneath game(m_runner);
    MovieRewardDispatcher* video = MovieRewardDispatcher::getInstance();
    // The pointer is kept beside the dispatcher because the panel is reached through the
    // implementation.
    auto* impl = new MovieRewardInterface_Desktop(2.0f);
    video->SetInterface(impl);
    // Music has to be playing first, or the pause during the promotion and the return after it
    // could not be told apart from silence.
    m_runner.audio().playMusic("Sound/bgm.mp3", true);

    struct Case {
        const char* name;
        float watchSeconds;
        bool closeWithBackKey;
        bool reward;
    };
    const Case cases[] = {
        {"closed at once", 0.0f, false, false},
        {"closed a little early", 1.5f, false, false},
        {"closed with the back key, early", 0.5f, true, false},
        {"watched to the end", 2.1f, false, true},
        {"watched to the end, closed with the back key", 2.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds before the first load and again after each close: an idle promotion counts as
        // closed and not loaded.
        EXPECT_FALSE(video->IsLoaded());
        EXPECT_TRUE(video->IsClose());
        video->Load();
        // Loading is not finished inside the call; it takes one frame, so the loading state can be
        // seen in between.
        EXPECT_TRUE(video->IsLoading());
        EXPECT_FALSE(video->IsLoaded());
        m_runner.runFrames(1);
        EXPECT_FALSE(video->IsLoading());
        ASSERT_TRUE(video->IsLoaded());

        video->Display();
        EXPECT_FALSE(video->IsClose());
        EXPECT_FALSE(video->IsLoaded()) << "a shown promotion is used up";
        // The last round checks the reset: it starts with the reward of the round before still
        // set, and Display() has to clear it.
        EXPECT_FALSE(video->IsReward());
        EXPECT_TRUE(m_runner.audio().musicPaused());
        EXPECT_TRUE(m_runner.audio().effectsPaused());
        DesktopPanel* panel = impl->Promotion().Panel();
        ASSERT_NE(panel, nullptr);

        // Turns seconds into frames at 60 per second, with 0.5 added so that the cast rounds to
        // the nearest: 1.5 gives 90 and 2.1 gives 126, on either side of the 120 frames that make
        // 2 seconds. For 0 no frame runs at all.
        m_runner.runFrames(static_cast<int>(c.watchSeconds * 60.0f + 0.5f));
        EXPECT_FALSE(video->IsClose()) << "it stays until the player closes it";
        if (c.reward) {
            EXPECT_TRUE(panelHasText(panel, "ごほうびを獲得しました"));
        }

        // The game's counters run on through all rounds, so they are read just before the close
        // and compared with themselves afterwards.
        const int touchesBefore = game.touches();
        const int keysBefore = game.keys();
        if (c.closeWithBackKey) {
            m_runner.pressKey(engine::KeyCode::Back);
            // The key press is given a frame to take effect before the close is checked.
            m_runner.runFrames(1);
        } else {
            engine::Node* close = buttonOf(panel, "閉じる");
            ASSERT_NE(close, nullptr);
            m_runner.tap(centreOf(close));
        }
        EXPECT_TRUE(video->IsClose());
        EXPECT_EQ(video->IsReward(), c.reward);
        EXPECT_EQ(game.touches(), touchesBefore) << "the game hears no touch while the promotion is up";
        EXPECT_EQ(game.keys(), keysBefore) << "nor the back key that closed it";
        // The panel is gone from here on, so the pointer fetched after Display() must not be used
        // again in this round.
        EXPECT_EQ(impl->Promotion().Panel(), nullptr);
        EXPECT_FALSE(m_runner.audio().musicPaused()) << "the music plays on after the close";
        EXPECT_FALSE(m_runner.audio().effectsPaused());
        m_runner.runFrames(1);
        EXPECT_EQ(video->IsReward(), c.reward) << "the reward is kept until the next display";
    }
}

// One load, show and close cycle, with calls at the wrong moment mixed in: a display before the
// load, a second load during the first, and a load while the panel is up. Each must leave the
// state as it was.
TEST_F(DesktopServicesTest, InterstitialCycleAndItsGuards) {
    GameUnderneath game(m_runner);
    InterstitialDispatcher* ad = InterstitialDispatcher::getInstance();
    auto* impl = new InterstitialInterface_Desktop();
    ad->SetInterface(impl);

    ad->Display();
    EXPECT_TRUE(ad->IsClose()) << "nothing to show before a load";
    EXPECT_EQ(impl->Promotion().Panel(), nullptr);

    ad->Load();
    ad->Load();  // a second load while loading changes nothing
    m_runner.runFrames(1);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Display();
    EXPECT_FALSE(ad->IsClose());
    ad->Load();  // no load while shown
    // Still false, so the load was ignored and not put off until the close.
    EXPECT_FALSE(ad->IsLoading());

    // A tap away from the buttons is swallowed and closes nothing.
    m_runner.tap(engine::Vec2(10.0f, 10.0f));
    EXPECT_FALSE(ad->IsClose());
    EXPECT_EQ(game.touches(), 0);

    m_runner.tap(centreOf(buttonOf(impl->Promotion().Panel(), "閉じる")));
    EXPECT_TRUE(ad->IsClose());
    // Showing it used up the load, so another Load() is needed before the next display.
    EXPECT_FALSE(ad->IsLoaded());
    // The same point as the swallowed tap, so the count going from 0 to 1 comes from the panel
    // being gone and not from the place tapped.
    m_runner.tap(engine::Vec2(10.0f, 10.0f));
    EXPECT_EQ(game.touches(), 1) << "touches reach the game again";
}

TEST_F(DesktopServicesTest, QuitQuestionShowsAndQuitsOnlyWhenConfirmed) {
    GameUnderneath game(m_runner);
    // The callback takes the place of leaving the program: a confirmed quit only adds to this
    // counter and the test can go on.
    int quits = 0;
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([&quits] { ++quits; }));

    struct Case {
        const char* name;
        const char* button;   // nullptr: the back key
        // The total after the case, not the number added by it. The confirming case comes last, so
        // the two before it both expect 0.
        int quits;
    };
    const Case cases[] = {
        {"no", ExitAdInterface_Desktop::kNo, 0},
        {"back key again", nullptr, 0},
        {"yes", ExitAdInterface_Desktop::kYes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second call must change nothing. If it stacked another panel, the overlay would hold
        // two children and one answer would not clear the question.
        ExitAdDispatcher::getInstance()->Display();
        ExitAdDispatcher::getInstance()->Display();
        ASSERT_TRUE(ExitAdInterface_Desktop::IsShowing());
        EXPECT_EQ(engine::SceneRunner::shared().overlay()->getChildrenCount(), 1u) << "one question at a time";
        EXPECT_TRUE(panelHasText(ExitAdInterface_Desktop::Panel(), ExitAdInterface_Desktop::kQuestion));
        if (c.button != nullptr) {
            engine::Node* button = buttonOf(ExitAdInterface_Desktop::Panel(), c.button);
            ASSERT_NE(button, nullptr);
            m_runner.tap(centreOf(button));
        } else {
            m_runner.pressKey(engine::KeyCode::Back);
            m_runner.runFrames(1);
        }
        EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
        EXPECT_EQ(quits, c.quits);
    }
    // Checked after all three rounds: neither the taps on the buttons nor the back key got through
    // to the game.
    EXPECT_EQ(game.touches(), 0);
    EXPECT_EQ(game.keys(), 0);
}

// Escape while the grow button is held: the game hears its touch cancelled when
// the question opens, and neither the release nor the click on a button.
TEST_F(DesktopServicesTest, ATouchHeldWhenThePanelOpensIsCancelledInTheGame) {
    GameTouchLog game;
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] {}));
    const engine::Vec2 held(160, 60);
    // Pressed without a release, so the touch is still held when the question opens.
    m_runner.touchBegan(held);
    m_runner.runFrames(1);
    EXPECT_EQ(game.phases(), "b");
    ExitAdDispatcher::getInstance()->Display();
    // No frame runs between Display() and this check, so the cancel has to be delivered within the
    // call itself.
    EXPECT_EQ(game.phases(), "bc") << "the held touch ends in the game as the question opens";
    m_runner.runFrames(30);
    // Released at the same point while the question is up. If the game heard it, the record would
    // read "bce".
    m_runner.touchEnded(held);
    m_runner.runFrames(1);
    engine::Node* no = buttonOf(ExitAdInterface_Desktop::Panel(), ExitAdInterface_Desktop::kNo);
    ASSERT_NE(no, nullptr);
    m_runner.tap(centreOf(no));
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
    m_runner.runFrames(1);
    EXPECT_EQ(game.phases(), "bc") << "the release and the click on the panel stay out of the game";
    // The game hears touches again once the question is gone.
    m_runner.tap(held);
    // A new tap adds its own "b" and "e" after the cancelled pair, so the router has not kept the
    // old touch blocked.
    EXPECT_EQ(game.phases(), "bcbe");
}

// The question is asked in the game's own language, like its other messages.
TEST(ExitAdQuestion, AsksInJapanese) {
    for (const char* text : {ExitAdInterface_Desktop::kQuestion, ExitAdInterface_Desktop::kYes,
                             ExitAdInterface_Desktop::kNo}) {
        const std::string s(text);
        // The list is searched as a set of single bytes. In UTF-8 the bytes of Japanese characters
        // all lie above the ASCII range, so none can match by accident. The half-width question
        // mark is refused too, while the full-width one passes.
        EXPECT_EQ(s.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz?"), std::string::npos) << s;
    }
}

// Goes through three states of the clipboard: working, refusing, and absent. The first shows the
// copied notice, the other two the same failure notice.
TEST_F(DesktopServicesTest, ShareCopiesTheTextAndSaysSo) {
    ShareDispatcher::getInstance()->SetInterface(new ShareInterface_Desktop());
    // With both outer parts null, the text must arrive alone, with no line breaks around it.
    ShareDispatcher::getInstance()->Share(nullptr, "木を渡った #treeline https://example.invalid/", nullptr);
    const std::vector<std::string>& clipboard = m_runner.clipboard().copied();
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], "木を渡った #treeline https://example.invalid/");
    EXPECT_EQ(m_runner.clipboard().text(), clipboard[0]);

    engine::Layer* overlay = engine::SceneRunner::shared().overlay();
    engine::Node* notice = overlay->getChildByTag(DesktopNotice::kOverlayTag);
    ASSERT_NE(notice, nullptr);
    auto* label = dynamic_cast<engine::SystemText*>(notice->getChildren().front().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), ShareInterface_Desktop::kCopiedNotice);
    // Display and fade time become frames at 60 per second. The cast drops a fraction, and the
    // three extra frames make up for that and for the removal itself. If the two times added up to
    // 2.5 seconds, this would run 153 frames.
    m_runner.runFrames(static_cast<int>((DesktopNotice::kDisplaySeconds + DesktopNotice::kFadeSeconds) * 60.0f) + 3);
    EXPECT_EQ(overlay->getChildByTag(DesktopNotice::kOverlayTag), nullptr) << "the notice goes away by itself";

    // A clipboard that refuses, and none at all, both say it could not be copied.
    m_runner.clipboard().setAvailable(false);
    ShareDispatcher::getInstance()->Share("a", "b", nullptr);
    notice = overlay->getChildByTag(DesktopNotice::kOverlayTag);
    ASSERT_NE(notice, nullptr);
    label = dynamic_cast<engine::SystemText*>(notice->getChildren().front().get());
    EXPECT_EQ(label->getString(), ShareInterface_Desktop::kFailedNotice);
    // Still the one entry from the first share: a refused copy is not recorded.
    EXPECT_EQ(m_runner.clipboard().copied().size(), 1u);
    m_runner.runFrames(static_cast<int>((DesktopNotice::kDisplaySeconds + DesktopNotice::kFadeSeconds) * 60.0f) + 3);
    // The old notice must be gone before the next share, or the lookup below could find it and
    // pass without a new one.
    ASSERT_EQ(overlay->getChildByTag(DesktopNotice::kOverlayTag), nullptr);
    engine::services().clipboard = nullptr;
    ShareDispatcher::getInstance()->Share("a", "b", nullptr);
    notice = overlay->getChildByTag(DesktopNotice::kOverlayTag);
    ASSERT_NE(notice, nullptr);
    label = dynamic_cast<engine::SystemText*>(notice->getChildren().front().get());
    EXPECT_EQ(label->getString(), ShareInterface_Desktop::kFailedNotice);
    // Puts the runner's clipboard back, since the services table is shared and outlives this
    // block.
    engine::services().clipboard = &m_runner.clipboard();

    struct Case {
        const char *a, *b, *c;
        const char* text;
    };
    // The parts are joined with line breaks, and a null or empty part is left out together with
    // its break: "s", "m", "u" give three lines, an empty first part with "m" gives just "m", and
    // three nulls give an empty text.
    for (const Case& t : {Case{nullptr, "m", nullptr, "m"}, Case{"s", "m", "u", "s\nm\nu"},
                          Case{"", "m", nullptr, "m"}, Case{nullptr, nullptr, nullptr, ""}}) {
        EXPECT_EQ(ShareInterface_Desktop::Text(t.a, t.b, t.c), t.text);
    }
}

TEST_F(DesktopServicesTest, BannerIsAcceptedAndInvisibleConsentIsNotNeeded) {
    auto* banner = new BannerAdInterface_Desktop();
    BannerAdDispatcher::getInstance()->SetInterface(banner);
    BannerAdDispatcher::getInstance()->Load();
    BannerAdDispatcher::getInstance()->SetVisible(1);
    // The banner only remembers the flag: 1 reads back as visible and 0 as hidden, while the
    // overlay stays without children.
    EXPECT_TRUE(banner->IsVisible());
    m_runner.runFrames(1);
    EXPECT_EQ(engine::SceneRunner::shared().overlay()->getChildrenCount(), 0u) << "nothing is drawn for it";
    BannerAdDispatcher::getInstance()->SetVisible(0);
    EXPECT_FALSE(banner->IsVisible());
    // Cleared here because TearDown() does not reset this dispatcher; the same goes for the
    // consent one below.
    BannerAdDispatcher::getInstance()->SetInterface(nullptr);

    GDPRDispatcher::getInstance()->SetInterface(new GDPRInterface_Desktop());
    EXPECT_FALSE(GDPRDispatcher::getInstance()->isEEArea());
    // Nothing is checked afterwards; the call only has to return when no consent is needed.
    GDPRDispatcher::getInstance()->showConsentForm();
    GDPRDispatcher::getInstance()->SetInterface(nullptr);
}

// On the desktop the activity calls reach the same desktop services the
// dispatchers hold, with the dispatchers' defaults where none is registered.
TEST_F(DesktopServicesTest, DesktopNativeCallsReachTheDesktopServices) {
    // These defaults show only while no implementation is registered, so the test relies on
    // earlier ones having cleared theirs and has to ask before it registers its own.
    EXPECT_TRUE(NativeControllerJni::movieRewardIsClose()) << "nothing registered: the dispatcher's default";
    EXPECT_FALSE(NativeControllerJni::interstitialIsLoaded());
    EXPECT_FLOAT_EQ(NativeControllerJni::getDensity(), 1.0f);
    EXPECT_FALSE(NativeControllerJni::gdprIsEEArea());

    int quits = 0;
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([&quits] { ++quits; }));
    NativeControllerJni::exitAdDisplay();
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());

    MovieRewardDispatcher::getInstance()->SetInterface(new MovieRewardInterface_Desktop(1.0f));
    NativeControllerJni::movieRewardLoad();
    EXPECT_TRUE(NativeControllerJni::movieRewardIsLoading());
    // The quit question is still up at this point, and the load finishes within one frame all the
    // same.
    m_runner.runFrames(1);
    EXPECT_TRUE(NativeControllerJni::movieRewardIsLoaded());
    NativeControllerJni::movieRewardDisplay();
    EXPECT_FALSE(NativeControllerJni::movieRewardIsClose());
}

// A promotion whose panel vanished with the overlay (the SceneRunner was reset)
// counts as closed and can load again.
TEST_F(DesktopServicesTest, PromotionSurvivesAClearedOverlay) {
    auto* impl = new MovieRewardInterface_Desktop(1.0f);
    MovieRewardDispatcher::getInstance()->SetInterface(impl);
    MovieRewardDispatcher* video = MovieRewardDispatcher::getInstance();
    m_runner.audio().playMusic("Sound/bgm.mp3", true);
    video->Load();
    m_runner.runFrames(1);
    video->Display();
    ASSERT_FALSE(video->IsClose());
    // The reset takes the panel away without its close button or the back key, so the promotion
    // has to notice by itself that its panel is gone.
    engine::SceneRunner::shared().reset();
    EXPECT_TRUE(video->IsClose());
    // No frame ran after Display(), so nothing was watched and losing the panel must not count as
    // reaching the end.
    EXPECT_FALSE(video->IsReward());
    video->Load();
    EXPECT_TRUE(video->IsLoading());
    // Display() paused the music and no normal close took place. The check comes after IsClose()
    // and Load(), so it shows that the music is back by then, not which call brought it back.
    EXPECT_TRUE(m_runner.audio().isMusicPlaying()) << "the paused music came back";
}

}  // namespace
