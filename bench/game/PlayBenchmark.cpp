// Whole games played by the autoplay player, headless and offline (no network
// waits): the 50-tree normal game, the 100-level Lv99 game and a 50-tree
// challenge match (from its announcement), how many frames each steps per second
// of computer time, and what one frame of play costs in each mode, heap
// allocations included (allocs_per_frame, and frames_allocating, the share of
// frames that allocate at all; a steady frame allocates nothing). Instructions
// per frame:
//   bench/game/instructions-per-frame BUILD_DIR [FILTER]
// (callgrind, counting inside SteadyFrame only); BM_OneFrameOfPlayInAWindow puts
// the frame of a normal game in windows of several shapes (the scenery beyond the
// design area drawn), 640 x 1136 beside them.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "AutoplaySession.h"
#include "GameScene.h"
#include "engine/scene/SceneRunner.h"

namespace {

AutoplayOptions Offline(int mode = 0) {
    AutoplayOptions options;
    options.headless = true;
    options.offline = true;
    options.mode = mode;
    return options;
}

// One iteration is a whole game of a mode, from the start countdown to the result
// panel after the clear (score: trees or levels crossed).
void WholeGame(benchmark::State& state, int mode, int clearScore) {
    double frames = 0.0;
    for (auto _ : state) {
        AutoplaySession session(Offline(mode));
        int n = 0;
        while (!session.isFinished() && n < 60 * 1800) {
            session.frame();
            ++n;
        }
        const int score = mode == GameScene::GAME_SCENE_MODE_CHALLANGE ? session.challengePlayer().result().score
                                                                       : session.player().result().score;
        if (!session.isFinished() || score != clearScore) {
            state.SkipWithError("the game did not clear the course");
            break;
        }
        frames += n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["frames_per_game"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_WholeNormalGame(benchmark::State& state) { WholeGame(state, 0, 50); }
BENCHMARK(BM_WholeNormalGame)->Unit(benchmark::kMillisecond);

void BM_WholeLv99Game(benchmark::State& state) { WholeGame(state, 3, 100); }
BENCHMARK(BM_WholeLv99Game)->Unit(benchmark::kMillisecond);

void BM_WholeChallengeMatch(benchmark::State& state) { WholeGame(state, 13, 50); }
BENCHMARK(BM_WholeChallengeMatch)->Unit(benchmark::kMillisecond);

// The frame the instruction count looks at (kept a call of its own).
[[gnu::noinline]] void SteadyFrame(AutoplaySession& session) { session.frame(); }

std::unique_ptr<AutoplaySession> PastTheStart(int mode) {
    auto session = std::make_unique<AutoplaySession>(Offline(mode));
    // Past the start: the course is built and the first walks have run.
    for (int i = 0; i < 600; ++i) session->frame();
    return session;
}

// One iteration is one frame in the middle of play of the mode given as the
// argument (0 normal, 3 Lv99, 13 challenge); a finished game is replaced by a new
// one outside the timing.
void OneFrameOfPlay(benchmark::State& state, int mode, int width, int height) {
    // The window's shape: at 640 x 1136 nothing shows beyond the design area; wider,
    // the scenery is drawn out to the window's edges.
    auto shaped = [width, height](std::unique_ptr<AutoplaySession> s) {
        if (width > 0) engine::SceneRunner::shared().view().setFrameSize(float(width), float(height));
        return s;
    };
    auto session = shaped(PastTheStart(mode));
    uint64_t allocations = 0, allocating = 0, quads = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::count();
        SteadyFrame(*session);
        const uint64_t made = AllocationCounter::count() - before;
        allocations += made;
        allocating += made > 0 ? 1 : 0;
        quads += engine::SceneRunner::shared().drawList().vertices.size() / 4;
        if (session->isFinished()) {
            state.PauseTiming();
            session.reset();
            session = shaped(PastTheStart(mode));
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // Frames that allocate at all: those where something happens (a touch, a tree
    // reached, a sound started, a new screen); a frame of plain growing or walking allocates nothing.
    state.counters["quads_per_frame"] =
        benchmark::Counter(static_cast<double>(quads) / static_cast<double>(state.iterations()));
    state.counters["frames_allocating"] =
        benchmark::Counter(static_cast<double>(allocating) / static_cast<double>(state.iterations()));
}
void BM_OneFrameOfPlay(benchmark::State& state) { OneFrameOfPlay(state, static_cast<int>(state.range(0)), 0, 0); }
BENCHMARK(BM_OneFrameOfPlay)->Arg(0)->Arg(3)->Arg(13)->Unit(benchmark::kMicrosecond);

// A normal game's frame in a window of the given pixels (the figure beside it: 640 x 1136).
void BM_OneFrameOfPlayInAWindow(benchmark::State& state) {
    OneFrameOfPlay(state, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_OneFrameOfPlayInAWindow)->Args({640, 1136})->Args({1920, 1080})->Args({3840, 1080})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
