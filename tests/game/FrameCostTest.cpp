// What a frame of play costs over whole seeded games of each mode, counted rather
// than timed: the quads the frame's draw list holds must not grow as the course
// goes on (a passed tree leaves the drawing), and a frame in which nothing
// happens (no touch, no landing, no new tree, no screen) allocates nothing.
// This binary counts its heap allocations with a replaced operator new.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "AutoplaySession.h"
#include "ChallangePlayLayer.h"
#include "GameScene.h"
#include "PlayMachine.h"
#include "engine/scene/SceneRunner.h"

namespace {

struct _tModeCase {
    const char* name;
    int mode;
    int courseLength;  // trees or levels to the end
    int growing;       // the state while the stick grows
};

const _tModeCase kModes[] = {
    {"normal", GameScene::GAME_SCENE_MODE_NORMAL, 50, 11},
    {"hard", GameScene::GAME_SCENE_MODE_HARD, 50, 11},
    {"danger", GameScene::GAME_SCENE_MODE_DANGER, 50, 11},
    {"lv99", GameScene::GAME_SCENE_MODE_LV99, 100, 11},
    {"challenge", GameScene::GAME_SCENE_MODE_CHALLANGE, 50, 15},
};

// The play's state and score: the challenge layer runs a step machine of its own.
void Observe(AutoplaySession& session, int& state, int& score) {
    state = -1;
    score = 0;
    BasePlayLayer* layer = GameScene::RunningPlayLayer();
    if (auto* challenge = dynamic_cast<ChallangePlayLayer*>(layer)) {
        state = challenge->getState();
        score = challenge->getTargetIndex();
    } else if (PlayMachine* machine = layer ? session.machine() : nullptr) {
        state = machine->state();
        score = machine->score();
    }
}

// One frame as the game saw it.
struct _tFrame {
    int stateBefore = -1, stateAfter = -1;
    int score = 0;
    size_t touchesBefore = 0, touchesAfter = 0;
    uint64_t allocations = 0;
    size_t quads = 0;
};

// A whole game of the mode, seeded, offline, with the draw list of every frame
// read as a window would; frames up to the clear (the end of the match).
std::vector<_tFrame> PlayWholeGame(int mode, uint32_t seed) {
    AutoplayOptions options;
    options.headless = true;
    options.offline = true;
    options.mode = mode;
    options.seed = seed;
    AutoplaySession session(options);
    engine::SceneRunner& runner = engine::SceneRunner::shared();
    std::vector<_tFrame> frames;
    frames.reserve(30000);
    for (int n = 0; n < 60 * 1800 && !session.isFinished(); ++n) {
        _tFrame f;
        Observe(session, f.stateBefore, f.score);
        f.touchesBefore = runner.inputRouter().liveTouchCount();
        const uint64_t before = AllocationCounter::count();
        session.frame();
        f.quads = runner.drawList().vertices.size() / 4;
        f.allocations = AllocationCounter::count() - before;
        Observe(session, f.stateAfter, f.score);
        f.touchesAfter = runner.inputRouter().liveTouchCount();
        frames.push_back(f);
        if (mode != GameScene::GAME_SCENE_MODE_CHALLANGE && f.stateAfter == 39) break;  // the clear screen
    }
    return frames;
}

bool Eventful(const _tFrame& f) {
    return f.stateBefore != f.stateAfter || f.touchesBefore != f.touchesAfter || f.stateAfter < 0;
}

class FrameCost : public testing::TestWithParam<_tModeCase> {};

TEST_P(FrameCost, TheQuadsDrawnStayFlatAndAQuietFrameAllocatesNothing) {
    const _tModeCase& c = GetParam();
    const std::vector<_tFrame> frames = PlayWholeGame(c.mode, 20270102u);
    ASSERT_FALSE(frames.empty());
    long most = 0;
    for (const _tFrame& f : frames) most = std::max<long>(most, f.score);
    ASSERT_EQ(most, c.courseLength) << "the game did not reach its end";

    // The quads while the stick grows: at the third tree and at the last.
    auto waitingAt = [&](int score) -> long {
        for (const _tFrame& f : frames)
            if (f.score == score && f.stateBefore == c.growing && f.stateAfter == c.growing)
                return static_cast<long>(f.quads);
        return -1;
    };
    const long third = waitingAt(3), last = waitingAt(c.courseLength - 1);
    ASSERT_GT(third, 0);
    ASSERT_GT(last, 0);
    EXPECT_LE(last - third, 3) << "at the third tree " << third << " quads, at the last " << last;
    EXPECT_GE(last - third, -3) << "at the third tree " << third << " quads, at the last " << last;

    // Quiet frames: nothing changed in them nor in the frames beside them (a touch is queued
    // the frame before it is delivered), and play is under way (from the first growth to the
    // last crossing).
    size_t firstPlay = 0;
    while (firstPlay < frames.size() && frames[firstPlay].stateAfter != c.growing) ++firstPlay;
    ASSERT_LT(firstPlay, frames.size());
    long quiet = 0, allocating = 0;
    std::string first;
    for (size_t i = firstPlay + 1; i + 1 < frames.size() && frames[i + 1].score < c.courseLength; ++i) {
        if (Eventful(frames[i - 1]) || Eventful(frames[i]) || Eventful(frames[i + 1])) continue;
        ++quiet;
        if (frames[i].allocations == 0) continue;
        ++allocating;
        if (first.empty()) {
            char line[160];
            std::snprintf(line, sizeof line, "frame %zu (state %d, score %d): %llu allocations", i,
                          frames[i].stateAfter, frames[i].score,
                          static_cast<unsigned long long>(frames[i].allocations));
            first = line;
        }
    }
    EXPECT_GT(quiet, 1000);  // most frames of play are quiet: the check saw some
    EXPECT_EQ(allocating, 0) << allocating << " of " << quiet << " quiet frames allocate; the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(WholeGames, FrameCost, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<_tModeCase>& info) { return std::string(info.param.name); });

}  // namespace
