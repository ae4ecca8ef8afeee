/*
 * Drives the engine through HeadlessRunner with no window, sound device or network, then checks
 * what came out. A test builds a runner, which installs its own services, puts a scene into the
 * shared SceneRunner, steps frames and reads draw lists, recorded sounds or frame counts. The
 * tests at the end skip the runner and exercise single headless services directly. SceneRunner,
 * the services and the environment are process-wide, so runners live in local scopes and their
 * destructors put the earlier state back before the next check.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// A small game: a sprite that hops on every tap, moves by random amounts every
// 0.05 s and plays a sound; returns a fingerprint of every frame's draw list.
std::vector<std::string> play(const std::vector<float>& frameTimes, uint32_t seed) {
    // The runner must come before any sprite: its constructor installs the services that
    // writePng's image and Sprite::create go through. With five scripted times and 40 frames, the
    // later frames run at the runner's fixed frame time.
    HeadlessRunner::_tSettings s;
    s.seed = seed;
    HeadlessRunner runner(s);
    runner.setFrameTimes(frameTimes);
    runner.writePng("hero.png", 32, 32);
    auto scene = Scene::create();
    auto hero = Sprite::create("hero.png");
    hero->setPosition(160, 100);
    scene->addChild(hero);
    auto l = TouchListener::create();
    // The callbacks borrow a plain pointer. That holds because the local hero lives until play
    // returns, after the last frame has run.
    Sprite* h = hero.get();
    l->onTouchesBegan = [h](const std::vector<Touch*>&, InputEvent*) {
        h->runAction(Sequence::create(
            {Move::byOffset(0.1f, Vec2(0, 20)), Eased::out(Move::byOffset(0.2f, Vec2(0, -20)), 2)}));
        services().audio->playEffect("Sound/hit.wav");
    };
    SceneRunner::shared().inputRouter().attach(l, scene.get());
    scene->schedule(
        [h](float) {
            h->setPositionX(h->getPositionX() + static_cast<float>(Random::shared().range(-2, 4)));
        },
        "wander", 0.05f);
    SceneRunner::shared().runFirstScene(scene);
    std::vector<std::string> prints;
    for (int i = 0; i < 40; ++i) {
        // A press goes down on frames 3, 10, 17, 24, 31 and 38 and is lifted one frame later. The
        // frame number serves as the touch id, so the release passes i - 1 to name the same touch:
        // pressed as 3 on frame 3, ended as 3 on frame 4.
        if (i % 7 == 3) runner.touchBegan(Vec2(50, 50), i);
        if (i % 7 == 4) runner.touchEnded(Vec2(50, 50), i - 1);
        runner.runFrames(1);
        // Positions are compared as text with the six decimals std::to_string prints, so a smaller
        // difference would go unnoticed.
        std::string p;
        for (const DrawVertex& v : runner.drawList().vertices)
            p += std::to_string(v.x) + "," + std::to_string(v.y) + ";";
        prints.push_back(p);
    }
    // The sound count goes last, after the 40 frame strings, because the caller reads it with
    // back().
    prints.push_back("sounds " + std::to_string(runner.audio().countEffect("Sound/hit.wav")));
    return prints;
}

TEST(HeadlessRunner, SameSeedTimesAndInputsGiveTheSameRun) {
    std::vector<float> times = {0.016f, 0.017f, 0.033f, 0.016f, 0.05f};
    auto first = play(times, 42);
    EXPECT_EQ(first, play(times, 42));
    // Another seed changes the random steps of "wander" and so the vertices. Without this check, a
    // run that ignored its seed would pass too.
    EXPECT_NE(first, play(times, 43));
    // Six presses fall within the 40 frames, and one effect is played for each.
    EXPECT_EQ(first.back(), "sounds 6");
}

TEST(HeadlessRunner, ScriptedFrameTimesThenTheFixedOne) {
    HeadlessRunner runner;
    // The scripted times are used up first, and the fixed time takes over when they run out: 0.1,
    // 0.2, then 0.25 twice, 0.8 s in total. Setting the fixed time first shows that the script
    // does not replace it.
    runner.setFrameTime(0.25f);
    runner.setFrameTimes({0.1f, 0.2f});
    std::vector<float> seen;
    auto scene = Scene::create();
    scene->schedule([&](float dt) { seen.push_back(dt); }, "s");
    SceneRunner::shared().runFirstScene(scene);
    runner.runFrames(4);
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.2f, 0.25f, 0.25f}));
    EXPECT_NEAR(runner.elapsed(), 0.8, 1e-6);
    int n = 0;
    // The condition is tested before each frame. It is false twice, with a frame after each, and
    // true at the third test, so two frames run. The next call never succeeds and spends its whole
    // limit of five, giving 4 + 2 + 5 = 11.
    EXPECT_TRUE(runner.runUntil([&] { return ++n == 3; }, 10));
    EXPECT_FALSE(runner.runUntil([] { return false; }, 5));
    EXPECT_EQ(runner.frames(), 4 + 2 + 5);
}

TEST(HeadlessRunner, InstallsItsServicesAndRestoresTheOldOnes) {
    // Services is copied by value, so it keeps the old pointers while the runner replaces the
    // global ones.
    Services before = services();
    {
        HeadlessRunner runner;
        EXPECT_EQ(services().audio, &runner.audio());
        EXPECT_EQ(services().textInput, &runner.textInput());
        EXPECT_EQ(services().http, nullptr);
        EXPECT_EQ(services().clipboard, &runner.clipboard());
        EXPECT_EQ(services().browser, &runner.browser());
        EXPECT_EQ(SceneRunner::shared().getDesignSize(), Size(320, 568));
        EXPECT_EQ(SceneRunner::shared().getContentScaleFactor(), 2.0f);
        std::string w = services().files->writablePath();
        EXPECT_TRUE(std::filesystem::is_directory(w));
    }
    // The runner's destructor has run at the closing brace. The running scene must be gone as
    // well, or it would leak into the next test.
    EXPECT_EQ(services().audio, before.audio);
    EXPECT_EQ(services().files, before.files);
    EXPECT_EQ(services().clipboard, before.clipboard);
    EXPECT_EQ(services().browser, before.browser);
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), nullptr);
}

// The folders a run makes in the temporary directory: one per process, cleaned by a
// later run when the process was killed, and none when both directories are given.
TEST(HeadlessRunner, TemporaryFoldersAreOnePerRunAndCleanedAfterAKill) {
    namespace fs = std::filesystem;
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array,
    // and the path may be built from it only after the call.
    char pattern[] = "/tmp/treeline-tmpdir-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path tmp = pattern;
    const char* savedTmp = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer getenv returned. Later
    // the pointer is tested only for null, to tell an unset variable from an empty one.
    const std::string saved = savedTmp ? savedTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);

    // What a killed run left: the pid of a process that has ended.
    const pid_t gone = ::fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // its buffers a second time.
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The wait above has reaped the child, so its pid no longer names a process, not even a
    // zombie.
    const std::string goneName = "treeline_headless_" + std::to_string(gone);
    // Leftovers come in two shapes, the pid with a suffix and the pid with numbered folders
    // inside, and both must be cleaned. The third folder has no pid in its name and must survive.
    fs::create_directories(tmp / (goneName + "_0") / "writable");
    fs::create_directories(tmp / goneName / "3" / "writable");
    fs::create_directories(tmp / "treeline_headless_notapid");
    const std::string mine = "treeline_headless_" + std::to_string(::getpid());
    {
        HeadlessRunner first;
        HeadlessRunner::_tSettings s;
        s.resourceRoot = (tmp / "given-resources").string();
        s.writableRoot = (tmp / "given-data").string();
        HeadlessRunner given(s);
        EXPECT_EQ(given.writableDir(), (tmp / "given-data").string());
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(tmp)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        // Both leftovers are gone. "given-data" is missing because naming a writable folder does
        // not yet create it. The order is fixed by the sort: digits come before letters, so the
        // pid folder precedes "notapid".
        EXPECT_EQ(names, (std::vector<std::string>{"given-resources", mine, "treeline_headless_notapid"}));
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(first.writableDir().rfind((tmp / mine).string() + "/", 0), 0u) << first.writableDir();
        size_t runs = 0;
        for (const auto& e : fs::directory_iterator(tmp / mine)) runs += e.is_directory() ? 1 : 0;
        EXPECT_EQ(runs, 1u) << "the runner with both directories given made none";
    }
    EXPECT_FALSE(fs::exists(tmp / mine)) << "the process's folder goes with its last runner";
    if (savedTmp) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    fs::remove_all(tmp);
}

TEST(HeadlessClipboard, KeepsTheLastTextAndRecordsEveryCopy) {
    HeadlessClipboard clipboard;
    EXPECT_EQ(clipboard.text(), "");
    EXPECT_TRUE(clipboard.setText("一"));
    EXPECT_TRUE(clipboard.setText("two\nlines"));
    EXPECT_EQ(clipboard.text(), "two\nlines");
    // While unavailable, a copy fails and leaves both the text and the record of copies as they
    // were.
    clipboard.setAvailable(false);
    EXPECT_FALSE(clipboard.setText("lost"));
    EXPECT_EQ(clipboard.text(), "two\nlines");
    EXPECT_EQ(clipboard.copied(), (std::vector<std::string>{"一", "two\nlines"}));
}

TEST(ServiceSerial, EveryServiceObjectHasItsOwn) {
    HeadlessTextureLoader a;
    // Copying must not copy the serial, or two live objects could be taken for one.
    HeadlessTextureLoader b(a);  // a copy is another object
    HeadlessWebViewService v;
    EXPECT_NE(a.serial(), 0u);
    EXPECT_NE(a.serial(), b.serial());
    b = a;  // assignment keeps b's
    EXPECT_NE(a.serial(), b.serial());
    // The serial also differs between kinds of service, here a texture loader and a web view
    // service.
    EXPECT_NE(static_cast<uint64_t>(v.serial()), a.serial());
}

TEST(HeadlessTextureLoader, ReadsOnlyThePngHeader) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        int w, h;
    };
    // Eight signature bytes, a four-byte chunk length of 13, "IHDR", then width and height as
    // big-endian 32-bit numbers: 0x0280 is 640 and 0x0470 is 1136. These 24 bytes are enough, with
    // no pixel data behind them.
    std::vector<uint8_t> good = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0,    13,
                                 'I',  'H', 'D', 'R', 0,    0,    0x02, 0x80, 0, 0, 0x04, 0x70};
    std::vector<uint8_t> badSig = good;
    badSig[1] = 'Q';
    std::vector<uint8_t> zero = good;
    // Bytes 16 to 19 hold the width, and the upper two are already zero. The case cut to 20 bytes
    // has the full width but no height.
    zero[18] = zero[19] = 0;
    const Case cases[] = {
        {"640 x 1136", good, true, 640, 1136},
        {"cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), false, 0, 0},
        {"not a PNG", badSig, false, 0, 0},
        {"zero width", zero, false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(HeadlessTextureLoader::readPngSize(c.bytes, w, h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.name;
            EXPECT_EQ(h, c.h) << c.name;
        }
    }
}

TEST(HeadlessTextureLoader, SystemFontTextGetsAPlausibleSize) {
    HeadlessRunner runner;
    auto latin = SystemText::create("abcd", "Arial-BoldMT", 16);
    auto kana = SystemText::create("通信終了", "Arial-BoldMT", 16);
    auto lines = SystemText::create("ab\nc", "Arial-BoldMT", 16);
    // At size 16 a Latin letter counts as half the size and a Japanese one as the full size: 4 x 8
    // = 32 and 4 x 16 = 64. A line is 20 high. "ab\nc" takes its widest line, 2 x 8 = 16, and two
    // lines, 40.
    EXPECT_EQ(latin->getContentSize(), Size(32, 20));
    EXPECT_EQ(kana->getContentSize(), Size(64, 20));
    EXPECT_EQ(lines->getContentSize(), Size(16, 40));
    EXPECT_EQ(runner.textures().liveTextures(), 3u);
    // Empty text gives up its texture, so the live count falls from 3 to 2.
    latin->setString("");
    EXPECT_EQ(runner.textures().liveTextures(), 2u);
}

TEST(HeadlessAudioService, RecordsEffectsAndMusic) {
    HeadlessAudioService a;
    a.preloadEffect("Sound/star.wav");
    unsigned once = a.playEffect("Sound/hit.wav", false, 1.0f, 0.0f, 1.0f);
    unsigned loop = a.playEffect("Sound/stick.wav", true, 1.5f, 0.0f, 0.5f);
    EXPECT_NE(once, loop);
    // A one-shot effect never counts as playing, since no sound runs its course here. A looped one
    // does until it is stopped by its handle.
    EXPECT_FALSE(a.isEffectPlaying(once));
    EXPECT_TRUE(a.isEffectPlaying(loop));
    a.stopEffect(loop);
    EXPECT_FALSE(a.isEffectPlaying(loop));
    // Two entries, because the preload is not recorded as a played effect.
    ASSERT_EQ(a.effects().size(), 2u);
    EXPECT_TRUE(a.effects()[1].loop);
    EXPECT_FLOAT_EQ(a.effects()[1].pitch, 1.5f);
    EXPECT_EQ(a.stopped(), (std::vector<unsigned>{loop}));
    a.playMusic("Sound/next.wav", false);
    EXPECT_TRUE(a.isMusicPlaying());
    a.pauseMusic();
    EXPECT_FALSE(a.isMusicPlaying());
    a.resumeMusic();
    a.stopMusic(true);
    EXPECT_FALSE(a.isMusicPlaying());
    EXPECT_TRUE(a.musicReleased());
    a.setEffectsVolume(0.3f);
    EXPECT_FLOAT_EQ(a.effectsVolume(), 0.3f);
}

TEST(HeadlessWebViewService, RecordsCallsAndReportsLoadsWhenTold) {
    HeadlessWebViewService s;
    WebView* v = s.create();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isVisible());
    // A view with nothing requested counts as finished. loadURL clears that, and it stays cleared
    // until the test itself calls completeLoad.
    EXPECT_TRUE(v->lastLoadFinished());
    v->loadURL("https://ads.invalid/icon?app_id=3");
    v->setMargins(0, 1669, 0, 0);
    v->setScrollEnabled(false);
    EXPECT_FALSE(v->lastLoadFinished());
    auto* hv = s.views().at(0);
    hv->completeLoad(true);
    EXPECT_TRUE(v->lastLoadFinished());
    EXPECT_TRUE(v->lastLoadSucceeded());
    EXPECT_EQ(hv->margins()[1], 1669);
    EXPECT_FALSE(hv->scrollEnabled());
    s.destroy(v);
    EXPECT_TRUE(s.views().empty());
    s.setFailCreate(true);
    EXPECT_EQ(s.create(), nullptr);
}

TEST(HeadlessTextInput, BeginningWithAnotherClientEndsTheFirst) {
    struct Client : TextInputClient {
        std::string text;
        bool ended = false;
        void insertText(const std::string& t) override { text += t; }
        void deleteBackward() override {}
        void setComposition(const std::string&) override {}
        void returnPressed() override {}
        void inputEnded() override { ended = true; }
    } a, b;
    HeadlessTextInput in;
    in.begin(&a, {});
    // The service has one active client. Handing over tells the first through inputEnded, and text
    // typed afterwards goes to the second alone.
    in.begin(&b, {});
    EXPECT_TRUE(a.ended);
    in.type("x");
    in.dispatchEvents();
    EXPECT_EQ(b.text, "x");
    EXPECT_EQ(a.text, "");
    in.end(&a);  // not the active one: nothing changes
    EXPECT_EQ(in.activeClient(), &b);
}

}  // namespace
