// SDL events pushed into SDL's own queue, taken by the Runner's frame and delivered
// by the SceneRunner to a scene's listeners: mouse and touch as touches, keys, the
// application's background and foreground calls, and an edit box typed into
// through SDL text input. The window is 200 x 200 pixels over a 100 x 100 design
// area, so pixel (x, y) is design point (x / 2, 100 - y / 2).

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OffscreenDrivers.h"
#include "engine/Engine.h"
#include "engine/sdl/Runner.h"
#include "engine/sdl/SdlTextInput.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using engine::sdl::Runner;

// What the scene heard, one line per touch or key: "began 1 (25,50)", "key back".
class Recorder {
public:
    std::vector<std::string> lines;
    // Writes one line for a whole call, so two fingers reported together share it: "began 1
    // (25,50) 2 (75,50)". %g prints whole coordinates without decimals, which keeps the expected
    // strings short.
    void touches(const char* phase, const std::vector<Touch*>& list) {
        std::string line = phase;
        for (Touch* t : list) {
            char buf[64];
            std::snprintf(buf, sizeof buf, " %d (%g,%g)", t->getId(), t->getLocation().x, t->getLocation().y);
            line += buf;
        }
        lines.push_back(line);
    }
};

// Keys without a name of their own come out as "other", so a test can still tell a key that
// arrived from one that was held back.
const char* keyName(KeyCode k) {
    switch (k) {
    case KeyCode::Back: return "back";
    case KeyCode::Enter: return "enter";
    case KeyCode::Menu: return "menu";
    case KeyCode::Space: return "space";
    case KeyCode::Up: return "up";
    case KeyCode::Pause: return "pause";
    default: return "other";
    }
}

class Lifecycle : public AppLifecycle {
public:
    // Kept in order and not cleared by the tests, so a call made twice shows up as an extra entry.
    std::vector<std::string> calls;
    bool onLaunched() override { return true; }
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
};

// Opens a real Runner with an SDL window for each test. Tests build SDL events with the static
// helpers, queue them with push(), let frame() deliver them and compare what m_heard or m_app
// recorded. Nothing is heard between push() and frame(), so the grouping of events into frames is
// part of what is tested.
class RunnerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before open(), because SDL reads the driver names when its video and audio start.
        fixtures::useOffscreenDrivers();
        m_dir = fs::temp_directory_path() / ("treeline-input-" + std::to_string(::getpid()));
        sdl::RunnerOptions o;
        o.windowWidth = 200;
        o.windowHeight = 200;
        o.frames = 1;
        o.assetRoot = m_dir.string();
        o.dataDir = (m_dir / "data").string();
        m_runner = std::make_unique<Runner>(o);
        // A fatal failure in SetUp makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(m_runner->open()) << SDL_GetError();
        m_runner->setApplication(&m_app);
        SceneRunner& d = SceneRunner::shared();
        // The SceneRunner is shared by the whole process, so what an earlier test left in it is
        // cleared before the sizes are set.
        d.reset();
        d.view().setFrameSize(200, 200);
        // Window and design area are both square, so ShowAll gives one scale of 2 and no borders.
        // Pixel (40, 60) becomes (40 / 2, 100 - 60 / 2) = (20, 70).
        d.view().setDesignResolutionSize(100, 100, View::ResolutionPolicy::ShowAll);
        d.setContentScaleFactor(2.0f);
        IntrusivePtr<Scene> scene = Scene::create();
        m_layer = Layer::create();
        m_layer->setTouchEnabled(true);
        auto touches = TouchListener::create();
        touches->onTouchesBegan = [this](const std::vector<Touch*>& l, InputEvent*) { m_heard.touches("began", l); };
        touches->onTouchesMoved = [this](const std::vector<Touch*>& l, InputEvent*) { m_heard.touches("moved", l); };
        touches->onTouchesEnded = [this](const std::vector<Touch*>& l, InputEvent*) { m_heard.touches("ended", l); };
        touches->onTouchesCancelled = [this](const std::vector<Touch*>& l, InputEvent*) {
            m_heard.touches("cancelled", l);
        };
        d.inputRouter().attach(touches, m_layer.get());
        auto keys = KeyListener::create();
        keys->onKeyPressed = [this](KeyCode k, InputEvent*) { m_heard.lines.push_back(std::string("key ") + keyName(k)); };
        d.inputRouter().attach(keys, m_layer.get());
        scene->addChild(m_layer);
        d.runFirstScene(scene);
        frame();  // the scene has entered
        m_heard.lines.clear();
    }
    void TearDown() override {
        m_layer.reset();
        m_runner.reset();
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // A fixed time step, so that results do not depend on how fast the machine runs.
    void frame() { m_runner->frame(1.0f / 60.0f); }
    void push(const SDL_Event& e) {
        // SDL_PushEvent wants a pointer it may write through, and the tables of steps are const.
        SDL_Event copy = e;
        copy.common.timestamp = SDL_GetTicks();
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on error. A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }

    // SDL_Event is a union, so motion and button events must each fill their own member.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            // Motion claims a held left button even where the test has pressed none, so a move
            // that goes unheard is dropped for want of a press seen before it, not because of this
            // mask.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
        }
        return e;
    }
    // The wheel at window point (x, y): whole steps as old drivers report them and the
    // precise amount; which = SDL_TOUCH_MOUSEID marks a touch's echo.
    static SDL_Event wheel(int x, int y, int steps, float precise, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
                           Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.y = steps;
        e.wheel.preciseY = precise;
        e.wheel.direction = direction;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        return e;
    }
    // Finger positions are fractions of the window, not pixels as for the mouse: (0.25, 0.5) is
    // pixel (50, 100) and design point (25, 50).
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1.0f;
        return e;
    }
    static SDL_Event key(SDL_Keycode k, Uint32 type = SDL_KEYDOWN, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL sets repeat on the further key-downs it sends while a key is held.
        e.key.repeat = repeat;
        return e;
    }
    // Not static like the other helpers, because it needs the id of the open window.
    SDL_Event windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        e.window.windowID = SDL_GetWindowID(m_runner->window().sdlWindow());
        return e;
    }

    fs::path m_dir;
    // The runner is given a pointer to this object, so it is declared first and destroyed last.
    Lifecycle m_app;
    std::unique_ptr<Runner> m_runner;
    IntrusivePtr<Layer> m_layer;
    // The scene's listeners write here through the fixture; tests clear it where they start to
    // listen.
    Recorder m_heard;
};

TEST_F(RunnerInputTest, MouseAndFingersBecomeTouches) {
    struct Step {
        std::vector<SDL_Event> events;      // pushed, then one frame
        std::vector<std::string> heard;
    };
    // The steps build on each other, so their order matters. The mouse is touch 0 and fingers
    // count from 1. Two mouse moves in one frame give one "moved" with the last position, pixel
    // (60, 80) or point (30, 60). When finger 72 lifts, id 2 is free while finger 71 keeps id 1,
    // so finger 90 becomes touch 2.
    const std::vector<Step> steps = {
        {{mouse(SDL_MOUSEMOTION, 10, 10)}, {}},  // no button held: nothing
        {{mouse(SDL_MOUSEBUTTONDOWN, 40, 60)}, {"began 0 (20,70)"}},
        {{mouse(SDL_MOUSEMOTION, 50, 60), mouse(SDL_MOUSEMOTION, 60, 80)}, {"moved 0 (30,60)"}},
        {{mouse(SDL_MOUSEBUTTONUP, 60, 80)}, {"ended 0 (30,60)"}},
        {{mouse(SDL_MOUSEBUTTONDOWN, 40, 60, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONUP, 40, 60, SDL_BUTTON_RIGHT)},
         {}},
        {{mouse(SDL_MOUSEBUTTONDOWN, 40, 60, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)}, {}},  // a touch's echo
        // Two fingers down in one frame are one event with two touches.
        {{finger(SDL_FINGERDOWN, 71, 0.25f, 0.5f), finger(SDL_FINGERDOWN, 72, 0.75f, 0.5f)},
         {"began 1 (25,50) 2 (75,50)"}},
        {{finger(SDL_FINGERMOTION, 71, 0.25f, 0.25f), finger(SDL_FINGERMOTION, 72, 0.5f, 0.5f)},
         {"moved 1 (25,75) 2 (50,50)"}},
        {{finger(SDL_FINGERUP, 72, 0.5f, 0.5f)}, {"ended 2 (50,50)"}},
        // A new finger takes the smallest free id.
        {{finger(SDL_FINGERDOWN, 90, 0.1f, 0.1f)}, {"began 2 (10,90)"}},
        {{finger(SDL_FINGERUP, 71, 0.25f, 0.25f), finger(SDL_FINGERUP, 90, 0.1f, 0.1f)},
         {"ended 1 (25,75) 2 (10,90)"}},
        {{finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 5, 0.5f, 0.5f)}, {}},  // unknown finger
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        m_heard.lines.clear();
        // The whole step goes into the queue before the single frame, which is what lets events be
        // merged.
        for (const SDL_Event& e : steps[i].events) push(e);
        frame();
        EXPECT_EQ(m_heard.lines, steps[i].heard);
    }
}

TEST_F(RunnerInputTest, KeysAndTheBackKey) {
    struct Case {
        SDL_Keycode key;
        Uint8 repeat;
        std::vector<std::string> heard;
    };
    // Only presses are listened for here, so the key-up sent after each key-down adds no line. An
    // empty list means that the press itself must not reach the scene.
    const std::vector<Case> cases = {
        {SDLK_ESCAPE, 0, {"key back"}},
        {SDLK_BACKSPACE, 0, {"key back"}},
        {SDLK_AC_BACK, 0, {"key back"}},
        {SDLK_ESCAPE, 1, {}},                // held down: once only
        {SDLK_RETURN, 0, {"key enter"}},
        {SDLK_MENU, 0, {"key menu"}},
        {SDLK_UP, 0, {"key up"}},
        {SDLK_SPACE, 0, {"key space"}},
        {SDLK_p, 0, {"key pause"}},
        {SDLK_PAUSE, 0, {"key pause"}},
        {SDLK_q, 0, {"key other"}},
        {SDLK_F11, 0, {}},                   // fullscreen, kept by the runner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        m_heard.lines.clear();
        push(key(c.key, SDL_KEYDOWN, c.repeat));
        // Without the release, a key would still be down when a later case uses it, as Escape is
        // used twice.
        push(key(c.key, SDL_KEYUP));
        frame();
        EXPECT_EQ(m_heard.lines, c.heard);
    }
}

TEST_F(RunnerInputTest, FocusAndMinimisingCallTheLifecycle) {
    struct Step {
        std::vector<Uint8> events;
        std::vector<std::string> calls;   // all calls so far
    };
    // The application counts as in front only while the window both has the focus and is not
    // minimised. Minimising and losing the focus in one frame make one "background" call; after
    // that the focus alone changes nothing, and "foreground" comes with the restore.
    const std::vector<Step> steps = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {"background"}},
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {"background"}},                  // once
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {"background", "foreground"}},
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST}, {"background", "foreground", "background"}},
        // Focus can come back while still minimised; the window must be restored first.
        {{SDL_WINDOWEVENT_FOCUS_GAINED}, {"background", "foreground", "background"}},
        {{SDL_WINDOWEVENT_RESTORED}, {"background", "foreground", "background", "foreground"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        for (Uint8 w : steps[i].events) push(windowEvent(w));
        frame();
        EXPECT_EQ(m_app.calls, steps[i].calls);
    }

    // A touch that is down when the window goes away is cancelled.
    m_heard.lines.clear();
    // Pixel (100, 100) is the middle of the window, design point (50, 50).
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    frame();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_EQ(m_heard.lines, (std::vector<std::string>{"began 0 (50,50)", "cancelled 0 (50,50)"}));
    EXPECT_TRUE(m_runner->inBackground());

    // While away the game hears neither the release nor new presses and keys.
    m_heard.lines.clear();
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    push(mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    push(key(SDLK_ESCAPE));
    // This frame takes the three events while the window is still away. Pushed together with the
    // return of the focus, they would not show what happens in the background.
    frame();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    // googletest evaluates the message only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_heard.lines.empty()) << m_heard.lines.front();
    push(mouse(SDL_MOUSEBUTTONDOWN, 20, 20));
    frame();
    // The cancelled touch has given up its id, so the new press is touch 0 again.
    EXPECT_EQ(m_heard.lines, std::vector<std::string>{"began 0 (10,90)"});
}

// A key held when the window goes away is released then (the game's held stick is laid),
// and its late release after the return is not heard a second time.
TEST_F(RunnerInputTest, KeysHeldWhenTheWindowGoesAwayAreReleased) {
    // A second listener on the same layer: the one from SetUp records only presses, this one only
    // releases.
    auto releases = KeyListener::create();
    releases->onKeyReleased = [this](KeyCode k, InputEvent*) {
        m_heard.lines.push_back(std::string("released ") + keyName(k));
    };
    SceneRunner::shared().inputRouter().attach(releases, m_layer.get());
    push(key(SDLK_SPACE, SDL_KEYDOWN));
    frame();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    // The release comes in the frame that loses the focus, though no key-up has been pushed yet.
    EXPECT_EQ(m_heard.lines, (std::vector<std::string>{"key space", "released space"}));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    push(key(SDLK_SPACE, SDL_KEYUP));
    frame();
    EXPECT_EQ(m_heard.lines.size(), 2u) << m_heard.lines.back();
}

TEST_F(RunnerInputTest, EditBoxTypedThroughSdlTextInputCountsCharacters) {
    IntrusivePtr<EditBox> box = EditBox::create(Size(80, 20));
    ASSERT_TRUE(box);
    box->setPosition(50, 50);
    // The limit counts characters, not bytes: eight of the characters used here take 24 bytes in
    // UTF-8.
    box->setMaxLength(8);
    m_layer->addChild(box);
    frame();

    // The event starts zeroed and the copy leaves out the last byte of the field, so the text
    // always ends in a zero. SDL's field has 32 bytes; the six characters of the first step take
    // 18.
    auto typed = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        return e;
    };
    auto composing = [&](const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        return e;
    };
    // A click inside the box begins entry.
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    frame();
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(SDL_IsTextInputActive());
    m_heard.lines.clear();

    struct Step {
        const char* name;
        std::vector<SDL_Event> events;
        std::string text;
        std::string composition;
    };
    // Each step starts from the text the last one left. Six and two characters fill the eight
    // places, so the ninth is refused. Backspace takes off one character of three bytes and leaves
    // seven. The composition is shown apart and does not change the text. Of the two characters
    // then typed only the first fits, and typing also ends the composition.
    const std::vector<Step> steps = {
        {"eight Japanese characters fit", {typed("名前は八文字"), typed("です")}, "名前は八文字です", ""},
        {"a ninth is refused", {typed("九")}, "名前は八文字です", ""},
        {"backspace removes one character, not one byte", {key(SDLK_BACKSPACE)}, "名前は八文字で", ""},
        {"the IME composes without committing", {composing("きゅう")}, "名前は八文字で", "きゅう"},
        {"the commit takes the last free place", {typed("九十")}, "名前は八文字で九", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (const SDL_Event& e : s.events) push(e);
        frame();
        EXPECT_EQ(box->getText(), s.text);
        EXPECT_EQ(box->getCompositionText(), s.composition);
        EXPECT_LE(EditBox::characterCount(box->getText()), 8u);
    }
    // The Backspace pressed during entry must not be heard as the back key, which it is outside an
    // edit box.
    EXPECT_TRUE(m_heard.lines.empty()) << "typing reaches the box, not the game's key listener";

    // Escape ends the entry; after it Backspace is the back key again.
    push(key(SDLK_ESCAPE));
    push(key(SDLK_ESCAPE, SDL_KEYUP));
    frame();
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(SDL_IsTextInputActive());
    push(key(SDLK_BACKSPACE));
    frame();
    EXPECT_EQ(m_heard.lines, std::vector<std::string>{"key back"});
    // With the entry over, Backspace no longer deletes.
    EXPECT_EQ(box->getText(), "名前は八文字で九");
}

// A scripted player types and composes through the runner as a keyboard with an input
// method does: long text arrives whole (cut between characters into events), a
// composition stays uncommitted until text is typed or "" ends it.
TEST_F(RunnerInputTest, TextTypedAndComposedThroughTheRunnerReachesTheEditBox) {
    IntrusivePtr<EditBox> box = EditBox::create(Size(80, 20));
    ASSERT_TRUE(box);
    box->setPosition(50, 50);
    // Well above the 14 characters the steps reach, so the limit plays no part here.
    box->setMaxLength(40);
    m_layer->addChild(box);
    frame();
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    push(mouse(SDL_MOUSEBUTTONUP, 100, 100));
    frame();
    ASSERT_TRUE(box->isEditing());

    // SDL's field of 32 bytes has room for 31 and the closing zero, so one event carries ten of
    // these characters (30 bytes) and a second the other two.
    const std::string twelve = "あいうえおかきくけこさし";  // 36 bytes: more than one event holds
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string text;
        std::string composition;
    };
    // Typed text goes on into further events, but a composition is one event: of eleven characters
    // (33 bytes) the first ten are kept. The text grows from step to step, while a composition
    // only replaces the one before it.
    const std::vector<Step> steps = {
        {"typed text longer than one event", [&] { m_runner->typeText(twelve); }, twelve, ""},
        {"a composition is shown, not committed", [&] { m_runner->composeText("たろう"); }, twelve, "たろう"},
        {"a longer composition replaces it, cut between characters",
         [&] { m_runner->composeText("たちつてとなにぬねのは"); }, twelve, "たちつてとなにぬねの"},
        {"typed text commits and ends the composition", [&] { m_runner->typeText("太郎"); }, twelve + "太郎", ""},
        {"an empty composition ends one without committing",
         [&] {
             // Both calls fall into one frame. The box must end with no composition, and the
             // composed characters must not have slipped into its text.
             m_runner->composeText("じろう");
             m_runner->composeText("");
         },
         twelve + "太郎", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        frame();
        EXPECT_EQ(box->getText(), s.text);
        EXPECT_EQ(box->getCompositionText(), s.composition);
    }
}

TEST_F(RunnerInputTest, TheMouseWheelScrollsTheViewUnderThePointer) {
    // A 100 x 50 view over the top half of the design area (window y 0..100) showing the
    // top of a 500 high container.
    auto view = ScrollView::create(Size(100, 50));
    view->setPosition(0, 50);
    view->setContainerSize(Size(100, 500));
    // Without bounce a wheel turn ends exactly on its target or at the end of the content, so one
    // frame is enough to compare offsets.
    view->setBounceEnabled(false);
    SceneRunner::shared().getRunningScene()->addChild(view, 1);
    frame();
    // The top of the content is at 50 - 500 = -450; scrolling down raises the offset towards 0.
    ASSERT_FLOAT_EQ(view->getContentOffset(), -450.0f);
    const float step = ScrollView::WHEEL_STEP;
    struct Step {
        const char* name;
        std::vector<SDL_Event> events;  // pushed, then one frame
        float offset;                   // afterwards
    };
    // Offsets carry over from step to step. The precise amount counts where it is not 0, and the
    // whole steps only otherwise: -0.5 and -1.5 add two steps to the 0.25 already there, giving
    // 2.25, and -2 with nothing precise makes 4.25. The flipped wheel is not turned round a second
    // time, so +1 goes back to 3.25. The last turn of 50 steps is cut off at the top.
    const std::vector<Step> steps = {
        {"towards the user shows what is below", {wheel(100, 50, -1, -1.0f)}, -450.0f + step},
        {"away from the user goes back up", {wheel(100, 50, 1, 1.0f)}, -450.0f},
        {"precise amounts are used", {wheel(100, 50, 0, -0.25f)}, -450.0f + 0.25f * step},
        {"a frame's wheel events add up", {wheel(100, 50, 0, -0.5f), wheel(20, 90, -1, -1.5f)},
         -450.0f + 2.25f * step},
        {"whole steps where nothing precise is reported", {wheel(100, 50, -2, 0.0f)}, -450.0f + 4.25f * step},
        {"a flipped wheel scrolls as SDL reports it", {wheel(100, 50, 1, 1.0f, SDL_MOUSEWHEEL_FLIPPED)},
         -450.0f + 3.25f * step},
        {"below the view nothing scrolls", {wheel(100, 150, -1, -1.0f)}, -450.0f + 3.25f * step},
        {"only sideways: nothing", {wheel(100, 50, 0, 0.0f)}, -450.0f + 3.25f * step},
        {"a touch's echo is not a wheel", {wheel(100, 50, -1, -1.0f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)},
         -450.0f + 3.25f * step},
        {"the view stops at its end", {wheel(100, 50, 50, 50.0f)}, -450.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // One frame for all the events of a step, so that the two-event step tests their sum.
        for (const SDL_Event& e : s.events) push(e);
        frame();
        EXPECT_FLOAT_EQ(view->getContentOffset(), s.offset);
    }
    EXPECT_TRUE(m_heard.lines.empty()) << "the wheel is no touch";

    // In the background the game hears no wheel.
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    ASSERT_TRUE(m_runner->inBackground());
    // Taken and dropped while away, not kept: after the return a single turn moves the view by
    // exactly one step.
    push(wheel(100, 50, -1, -1.0f));
    frame();
    EXPECT_FLOAT_EQ(view->getContentOffset(), -450.0f);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    frame();
    push(wheel(100, 50, -1, -1.0f));
    frame();
    EXPECT_FLOAT_EQ(view->getContentOffset(), -450.0f + step);
    // The view was added to the running scene itself, not to the fixture's layer, so the test
    // takes it out again.
    view->removeFromParent();
}

}  // namespace
