// A whole 50-tree normal game played by the autoplay player, headless and
// offline (no network waits): how many frames the game steps per second of
// computer time, and what one frame of play costs, heap allocations included
// (allocs_per_frame, and frames_allocating, the share of frames that allocate at
// all; a steady frame allocates nothing). Instructions per frame:
//   bench/game/instructions-per-frame BUILD_DIR
// (callgrind, counting inside SteadyFrame only).
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "AutoplaySession.h"
#include "engine/scene/SceneRunner.h"

namespace {

AutoplayOptions Offline() {
    AutoplayOptions options;
    options.headless = true;
    options.offline = true;
    return options;
}

// One iteration is a whole game, from the start countdown to the result panel.
void BM_WholeNormalGame(benchmark::State& state) {
    double frames = 0.0;
    for (auto _ : state) {
        AutoplaySession session(Offline());
        int n = 0;
        while (!session.player().isFinished() && n < 60 * 900) {
            session.frame();
            ++n;
        }
        if (!session.player().isFinished() || session.player().result().score != 50) {
            state.SkipWithError("the game did not clear the course");
            break;
        }
        frames += n;
        benchmark::DoNotOptimize(n);
    }
    state.counters["frames_per_game"] = benchmark::Counter(frames / static_cast<double>(state.iterations()));
    state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeNormalGame)->Unit(benchmark::kMillisecond);

// The frame the instruction count looks at (kept a call of its own).
[[gnu::noinline]] void SteadyFrame(AutoplaySession& session) { session.frame(); }

// One iteration is one frame in the middle of play; a finished game is replaced
// by a new one outside the timing.
void BM_OneFrameOfPlay(benchmark::State& state) {
    auto session = std::make_unique<AutoplaySession>(Offline());
    // Past the start: the course is built and the first walks have run.
    for (int i = 0; i < 600; ++i) session->frame();
    uint64_t allocations = 0, allocating = 0, quads = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::count();
        SteadyFrame(*session);
        const uint64_t made = AllocationCounter::count() - before;
        allocations += made;
        allocating += made > 0 ? 1 : 0;
        quads += engine::SceneRunner::shared().drawList().vertices.size() / 4;
        if (session->player().isFinished()) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<AutoplaySession>(Offline());
            for (int i = 0; i < 600; ++i) session->frame();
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
BENCHMARK(BM_OneFrameOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
