// Whole games played by the autoplay player, headless and offline (no network
// waits): the 50-tree normal game, the 100-level Lv99 game and a 50-tree
// challenge match (from its announcement), timed as a whole (BM_Whole*: no draw
// list is built, as nothing reads it); and every frame of a whole game of each
// mode, drawn as a window would or headless, with the heap allocations and quads
// of those frames (BM_EveryFrame*); BM_EveryFrameDrawnInAWindow draws every frame of
// a whole normal game in a window of the given pixels (640 x 1136: nothing shows
// beyond the design area; wider, the scenery is drawn out to the window's edges).
// Instructions per frame of the game's own code over whole games:
//   bench/game/instructions-per-frame BUILD_DIR [MODES] [WINDOWS]
// (callgrind, counting inside GameFrameDrawn / GameFrameHeadless, the autoplay
// player's step left out; WINDOWS, e.g. "640x1136 1920x1080", for the window variant).
#include <benchmark/benchmark.h>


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

// The frames the instruction count looks at (calls of their own). A drawn frame is
// what a window shows: the frame, then its draw list built; a headless frame builds
// none. The autoplay player's own step is left out of the count by the script.
[[gnu::noinline]] void GameFrameDrawn(AutoplaySession& session) {
    session.frame();
    benchmark::DoNotOptimize(engine::SceneRunner::shared().drawList().vertices.data());
}
[[gnu::noinline]] void GameFrameHeadless(AutoplaySession& session) { session.frame(); }

// One iteration is every frame of one whole game of the mode given as the argument
// (0 normal, 1 hard, 2 danger, 3 Lv99, 13 challenge), from the start countdown to
// the clear or the end of the match, each frame drawn (drawn = 1) or not; with the
// heap allocations of the game's frames and the quads they draw.
void EveryFrame(benchmark::State& state, bool drawn, int mode, int width = 0, int height = 0) {
    uint64_t frames = 0, allocations = 0, allocating = 0, quads = 0;
    for (auto _ : state) {
        AutoplaySession session(Offline(mode));
        // The window's shape (headless: the frame size the view fits the design area into).
        if (width > 0) engine::SceneRunner::shared().view().setFrameSize(float(width), float(height));
        for (int n = 0; n < 60 * 1800 && !session.isFinished(); ++n) {
            const uint64_t before = AllocationCounter::count();
            if (drawn) {
                GameFrameDrawn(session);
                quads += engine::SceneRunner::shared().drawList().vertices.size() / 4;
            } else {
                GameFrameHeadless(session);
            }
            const uint64_t made = AllocationCounter::count() - before;
            allocations += made;
            allocating += made > 0 ? 1 : 0;
            ++frames;
        }
        if (!session.isFinished()) {
            state.SkipWithError("the game did not end");
            break;
        }
    }
    const double n = static_cast<double>(frames > 0 ? frames : 1);
    state.counters["frames_per_game"] = benchmark::Counter(n / static_cast<double>(state.iterations()));
    // Every allocation of the frames, the autoplay player's touches and the game's events included:
    // a frame in which nothing happens allocates nothing (tests/game/FrameCostTest.cpp checks that).
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / n);
    state.counters["frames_allocating"] = benchmark::Counter(static_cast<double>(allocating) / n);
    if (drawn) state.counters["quads_per_frame"] = benchmark::Counter(static_cast<double>(quads) / n);
}

void BM_EveryFrameDrawn(benchmark::State& state) { EveryFrame(state, true, static_cast<int>(state.range(0))); }
BENCHMARK(BM_EveryFrameDrawn)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

// Every frame of a whole normal game drawn in a window of range(0) x range(1) pixels.
void BM_EveryFrameDrawnInAWindow(benchmark::State& state) {
    EveryFrame(state, true, 0, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_EveryFrameDrawnInAWindow)
    ->Args({640, 1136})
    ->Args({1920, 1080})
    ->Args({3840, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EveryFrameHeadless(benchmark::State& state) { EveryFrame(state, false, static_cast<int>(state.range(0))); }
BENCHMARK(BM_EveryFrameHeadless)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(13)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
