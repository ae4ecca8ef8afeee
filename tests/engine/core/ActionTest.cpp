/*
 * Checks easing curves, timed actions and frame animations by stepping a headless engine in fixed
 * 0.1 s frames. A fixture puts one node in a running scene; a test gives it actions, runs a
 * counted number of frames and then reads the node's state. Call-backs made by mark() write the
 * frame of each event into a shared list, so the tests can check order and timing together. The
 * animation fixture builds on the same setup and adds a texture, named frames and a sprite.
 * Expected values follow from the frame time, so changing it invalidates the numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using namespace engine;

// A running scene with one node that actions run on; frames of 0.1 s.
class ActionTest : public ::testing::Test {
protected:
    // The runner is created before the scene and node, and TearDown releases it after them, so
    // both live wholly within its lifetime.
    void SetUp() override {
        HeadlessRunner::_tSettings s;
        s.frameTime = 0.1f;
        runner = std::make_unique<HeadlessRunner>(s);
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        SceneRunner::shared().runFirstScene(scene);
    }
    void TearDown() override {
        node.reset();
        scene.reset();
        runner.reset();
    }

    // Runs frames one by one; records the frame number at which each named event fires.
    IntrusivePtr<Call> mark(const std::string& name) {
        // The name is captured by value because the call-back runs in a later frame, when the
        // caller's temporary string is gone.
        return Call::create(
            [this, name] { events.push_back(name + "@" + std::to_string(runner->frames())); });
    }

    std::unique_ptr<HeadlessRunner> runner;
    IntrusivePtr<Scene> scene;
    IntrusivePtr<Node> node;
    std::vector<std::string> events;
};

// The fields list rate before t, but fn takes the time first and the rate second, as the call in
// the test shows.
struct EaseCase {
    const char* name;
    float (*fn)(float, float);
    float rate, t, expected;
};

TEST(Easing, CurvesFromTable) {
    // Ease-in gives t^rate (0.5^4 = 0.0625) and ease-out t^(1/rate) (0.25^(1/2) = 0.5).
    // Ease-in-out joins two half-size curves: at t = 0.25 and rate 3 it is 0.5 * 0.5^3 = 0.0625,
    // and at 0.75 the mirror image, 1 - 0.0625 = 0.9375.
    const EaseCase cases[] = {
        {"in 2 at .5", easeIn, 2.0f, 0.5f, 0.25f},      {"in 4 at .5", easeIn, 4.0f, 0.5f, 0.0625f},
        {"in 3 at 1", easeIn, 3.0f, 1.0f, 1.0f},        {"out 2 at .25", easeOut, 2.0f, 0.25f, 0.5f},
        {"out 4 at 0", easeOut, 4.0f, 0.0f, 0.0f},      {"inout 3 at .25", easeInOut, 3.0f, 0.25f, 0.0625f},
        {"inout 3 at .5", easeInOut, 3.0f, 0.5f, 0.5f}, {"inout 3 at .75", easeInOut, 3.0f, 0.75f, 0.9375f},
        {"inout 2 at 1", easeInOut, 2.0f, 1.0f, 1.0f},  {"rate 0 is linear", easeIn, 0.0f, 0.3f, 0.3f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.fn(c.t, c.rate), c.expected, 1e-6f) << c.name;
}

TEST_F(ActionTest, IntervalActionsReachTheirValuesOnTime) {
    // Each case holds a factory for its action and a reader for the one property it changes, so a
    // single loop can test unrelated kinds of action.
    struct Case {
        const char* name;
        std::function<IntrusivePtr<Action>()> make;
        std::function<float(Node&)> read;
        float start, atHalf, atEnd;
    };
    // Halfway values are the mean of start and end: fading from 255 to 130 passes 192.5, expected
    // as 193 within the 0.5 tolerance. The eased move differs, with 0.5^2 * 100 = 25.
    const Case cases[] = {
        {"Move to a point", [] { return Move::toPoint(1.0f, Vec2(100, 0)); },
         [](Node& n) { return n.getPositionX(); }, 0, 50, 100},
        {"Move by an offset", [] { return Move::byOffset(1.0f, Vec2(0, -40)); },
         [](Node& n) { return n.getPositionY(); }, 0, -20, -40},
        {"Scale to a factor", [] { return Scale::toFactor(1.0f, 3.0f); }, [](Node& n) { return n.getScaleX(); }, 1, 2,
         3},
        {"Scale by a factor", [] { return Scale::byFactor(1.0f, 10.0f); }, [](Node& n) { return n.getScaleY(); }, 1,
         5.5f, 10},
        {"Rotate to an angle", [] { return Rotate::toAngle(1.0f, 90.0f); }, [](Node& n) { return n.getRotation(); }, 0,
         45, 90},
        {"Rotate by an angle", [] { return Rotate::byAngle(1.0f, 360.0f); }, [](Node& n) { return n.getRotation(); },
         0, 180, 360},
        {"Fade to transparent", [] { return Fade::toTransparent(1.0f); }, [](Node& n) { return float(n.getOpacity()); }, 255,
         128, 0},
        {"Fade to an opacity", [] { return Fade::toOpacity(1.0f, 130); }, [](Node& n) { return float(n.getOpacity()); },
         255, 193, 130},
        {"Tint", [] { return Tint::toColor(1.0f, 255, 0, 0); },
         [](Node& n) { return float(n.getColor().g); }, 255, 128, 0},
        {"Eased", [] { return Eased::in(Move::toPoint(1.0f, Vec2(100, 0)), 2.0f); },
         [](Node& n) { return n.getPositionX(); }, 0, 25, 100},
    };
    for (const auto& c : cases) {
        // The node is shared by all cases, so what the previous one changed is put back first;
        // "by" actions would otherwise start from the wrong value.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(255);
        node->setColor(Color::WHITE);
        node->runAction(c.make());
        // Read before any frame has run: starting an action must not make the property jump.
        EXPECT_NEAR(c.read(*node), c.start, 0.5f) << c.name;
        runner->runFrames(5);
        EXPECT_NEAR(c.read(*node), c.atHalf, 0.5f) << c.name;
        runner->runFrames(5);
        EXPECT_NEAR(c.read(*node), c.atEnd, 0.01f) << c.name;
        EXPECT_EQ(node->getRunningActionCount(), 0u) << c.name << " is removed once done";
    }
}

// From 350 to 10 degrees the short way is +20, not -340. The angle is left unwrapped, so it passes
// 360 and ends at 370 instead of 10.
TEST_F(ActionTest, RotateToTakesTheShortWayRound) {
    node->setRotation(350.0f);
    node->runAction(Rotate::toAngle(0.2f, 10.0f));
    runner->runFrames(1);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    runner->runFrames(1);
    EXPECT_NEAR(node->getRotation(), 370.0f, 1e-3f);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeAndRunsCallBacksInTheRightFrame) {
    // Frames are 0.1 s; the move ends inside frame 3 (0.25 s), so the call-back
    // runs in frame 3 and the second move has already had 0.05 s of it.
    node->runAction(Sequence::create(
        {Move::byOffset(0.25f, Vec2(10, 0)), mark("a"), Move::byOffset(0.5f, Vec2(0, 100)), mark("b")}));
    runner->runFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"a@2"}));  // frames() counts frames already run
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f, 1e-3f);
    // Eight frames make 0.8 s and the sequence lasts 0.75 s, so "b" fires during the eighth frame,
    // when seven have been run.
    runner->runFrames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"a@2", "b@7"}));
    EXPECT_NEAR(node->getPositionY(), 100.0f, 1e-3f);
}

TEST_F(ActionTest, SpawnEndsWithItsLongestPart) {
    // The move is done after two frames, but the sequence may go on only when the 0.4 s fade has
    // finished too, in the fourth frame.
    node->runAction(Sequence::create(
        {Parallel::create({Move::toPoint(0.2f, Vec2(20, 0)), Fade::toTransparent(0.4f)}), mark("end")}));
    runner->runFrames(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
    EXPECT_TRUE(events.empty());
    runner->runFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"end@3"}));
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, RepeatRunsItsRoundsBackToBack) {
    int rounds = 0;
    node->runAction(
        Repeat::create(Sequence::create({Wait::create(0.15f), Call::create([&] { ++rounds; })}), 3));
    // The running total after each frame shows that leftover time passes from round to round. If
    // it were dropped, every 0.15 s round would need two whole frames and the rounds would end in
    // frames 2, 4 and 6.
    std::vector<int> perFrame;
    for (int i = 0; i < 6; ++i) {
        runner->runFrames(1);
        perFrame.push_back(rounds);
    }
    // Rounds end at 0.15, 0.30 and 0.45 s: frames 2, 3 and 5.
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 2, 2, 3, 3}));
}

TEST_F(ActionTest, LoopDoesNotDriftAndRunsInstantRoundsOncePerFrame) {
    int ticks = 0;
    // A round takes three frames. Time lost or gained at each restart would add up over the 30
    // frames and change the count of ten.
    node->runAction(Loop::create(
        Sequence::create({Wait::create(0.3f), Call::create([&] { ++ticks; })})));
    runner->runFrames(30);  // 3.0 s: exactly ten rounds
    EXPECT_EQ(ticks, 10);
    int instant = 0;
    auto other = Node::create();
    scene->addChild(other);
    // This round takes no time at all, so the loop has to stop after one round per frame;
    // repeating until time ran out would never leave the frame.
    other->runAction(Loop::create(Call::create([&] { ++instant; })));
    runner->runFrames(4);
    EXPECT_EQ(instant, 4);
}

TEST_F(ActionTest, PauseStopsMidActionAndResumeContinuesWhereItWas) {
    node->runAction(Move::toPoint(1.0f, Vec2(100, 0)));
    int steps = 0;
    // A scheduled function runs beside the move to show that pausing the node holds back both. Of
    // the 15 frames run in all, only the 3 before the pause and the 2 after it count.
    node->schedule([&](float) { ++steps; }, "count");
    runner->runFrames(3);
    node->pause();
    runner->runFrames(10);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(steps, 3);
    node->resume();
    runner->runFrames(2);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    EXPECT_EQ(steps, 5);
}

TEST_F(ActionTest, TagLookupStopsTheRightAction) {
    // The returned pointers serve to set tags and to compare identities; after an action has been
    // stopped, the test does not use its pointer to reach into it.
    Action* move = node->runAction(Move::byOffset(1.0f, Vec2(100, 0)));
    move->setTag(7);
    Action* fade = node->runAction(Fade::toTransparent(1.0f));
    fade->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    runner->runFrames(2);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), fade);
    runner->runFrames(2);
    // The move stopped after two frames stays at 20, while the fade has run for four: 255 * 0.6 =
    // 153, below the limit of 160.
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
    EXPECT_LT(node->getOpacity(), 160);
}

TEST_F(ActionTest, RetainedActionRestartsFromTheCurrentStateEachRun) {
    // Holding the sequence in an IntrusivePtr keeps it alive after the node has dropped it, so it
    // can be inspected and run again.
    IntrusivePtr<Action> hop = Sequence::create(
        {Move::byOffset(0.2f, Vec2(0, 10)), Move::byOffset(0.2f, Vec2(0, -10)), mark("hop")});
    node->runAction(hop);
    runner->runFrames(4);
    EXPECT_TRUE(hop->isDone());
    node->setPosition(50, 50);
    node->runAction(hop);
    EXPECT_FALSE(hop->isDone());
    // Two frames complete only the upward move, so y is 50 + 10 = 60 and the run is cut short
    // before its mark.
    runner->runFrames(2);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
    // Running it again while it runs restarts it instead of running it twice.
    node->runAction(hop);
    EXPECT_EQ(node->getRunningActionCount(), 1u);
    // The restarted run goes up and down from 60 and ends there again. Only the first and third
    // runs reach their mark, hence two events.
    runner->runFrames(4);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndCleansTheNode) {
    auto child = Node::create();
    scene->addChild(child);
    bool after = false;
    // The removal takes place while the sequence itself is being stepped. It drops the child's
    // actions and scheduled functions, so the last call is not reached. The local pointer keeps
    // the child alive for the checks.
    child->runAction(Sequence::create(
        {Wait::create(0.1f), RemoveFromParent::create(), Call::create([&] { after = true; })}));
    child->schedule([](float) {}, "step");
    runner->runFrames(2);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_FALSE(after);
    EXPECT_FALSE(child->isScheduled("step"));
}

TEST_F(ActionTest, CallBackMayStopEveryActionOfItsNode) {
    // The call-back clears the action list while the engine is working through it, which must end
    // its own sequence before the mark and also remove the move added next.
    node->runAction(Sequence::create({Call::create([this] { node->stopAllActions(); }), mark("never")}));
    node->runAction(Move::byOffset(1.0f, Vec2(10, 0)));
    runner->runFrames(3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(node->getRunningActionCount(), 0u);
}

TEST_F(ActionTest, ActionsOnANodeOutsideTheRunningSceneWaitUntilItEnters) {
    auto loose = Node::create();
    loose->runAction(Move::byOffset(0.2f, Vec2(10, 0)));
    // No time may build up while the node is outside the scene. After it enters, the 0.2 s move
    // still needs its full two frames.
    runner->runFrames(5);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose);
    runner->runFrames(2);
    EXPECT_NEAR(loose->getPositionX(), 10.0f, 1e-4f);
}

// Frame animations read their frames from the frame cache.
class AnimationTest : public ActionTest {
protected:
    // The base fixture must come first because its runner writes the image. The 64 x 16 picture is
    // cut into four 16 x 16 frames, registered as walk0.png to walk3.png.
    void SetUp() override {
        ActionTest::SetUp();
        runner->writePng("anim.png", 64, 16);
        tex = TextureStore::shared().load("anim.png");
        for (int i = 0; i < 4; ++i) {
            SpriteFrameStore::shared().add(SpriteFrame::create(tex, Rect(16.0f * i, 0, 16, 16)),
                                                      "walk" + std::to_string(i) + ".png");
        }
        sprite = Sprite::fromFrameName("walk0.png");
        scene->addChild(sprite);
    }
    // The sprite and texture are released first, while the runner that the base TearDown destroys
    // still exists.
    void TearDown() override {
        sprite.reset();
        tex.reset();
        ActionTest::TearDown();
    }
    // Records which picture is showing before each frame is run, so the first entry is the state
    // before any time has passed. If no known picture matches, nothing is added and the result
    // comes out too short.
    std::vector<int> shownFrames(int frames) {
        std::vector<int> out;
        for (int i = 0; i < frames; ++i) {
            for (int k = 0; k < 4; ++k) {
                if (sprite->isFrameDisplayed(
                        SpriteFrameStore::shared().find("walk" + std::to_string(k) + ".png")))
                    out.push_back(k);
            }
            runner->runFrames(1);
        }
        return out;
    }
    IntrusivePtr<Texture> tex;
    IntrusivePtr<Sprite> sprite;
};

TEST_F(AnimationTest, PatternOrders) {
    struct Case {
        const char* name;
        int count;
        bool reverse, pingPong;
        std::vector<int> frames;
    };
    // Ping-pong does not repeat the two end pictures, so four pictures give six steps and a loop
    // shows no doubled frame at either turn.
    const Case cases[] = {
        {"counted", 3, false, false, {0, 1, 2}},
        {"count-less takes all", -1, false, false, {0, 1, 2, 3}},
        {"reverse", 4, true, false, {3, 2, 1, 0}},
        {"ping-pong", 4, false, true, {0, 1, 2, 3, 2, 1}},
        {"reverse ping-pong", 4, true, true, {3, 2, 1, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        auto anim = FrameAnimation::fromPattern("walk%d.png", 0.1f, c.count, c.reverse, c.pingPong);
        ASSERT_TRUE(anim) << c.name;
        std::vector<int> got;
        for (const auto& f : anim->getFrames()) {
            for (int k = 0; k < 4; ++k) {
                // Frames are compared by address, so the animation has to hold the very objects
                // kept in the store, not copies of them.
                if (f.get() ==
                    SpriteFrameStore::shared().find("walk" + std::to_string(k) + ".png"))
                    got.push_back(k);
            }
        }
        EXPECT_EQ(got, c.frames) << c.name;
    }
    EXPECT_FALSE(FrameAnimation::fromPattern("none%d.png", 0.1f));
}

TEST_F(AnimationTest, AnimateShowsEachFrameForItsTimeAndRepeatsForever) {
    // The count of 3 leaves walk3.png out, so a round lasts 0.6 s, or six frames, and the last two
    // entries belong to the second round.
    sprite->runAction(
        Loop::create(PlayFrames::create(FrameAnimation::fromPattern("walk%d.png", 0.2f, 3))));
    // 0.1 s frames, 0.2 s per picture: each picture for two frames, then round again.
    EXPECT_EQ(shownFrames(8), (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));
}

}  // namespace
