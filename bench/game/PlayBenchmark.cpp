// Whole games played by the autoplay player, headless and offline (no network
// waits): the 50-tree normal game, the 100-level Lv99 game and a 50-tree
// challenge match (from its announcement), how many frames each steps per second
// of computer time, and what one frame of play costs in each mode.
#include <benchmark/benchmark.h>

#include <memory>

#include "AutoplaySession.h"
#include "GameScene.h"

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

// One iteration is one frame in the middle of play of the mode given as the
// argument (0 normal, 3 Lv99, 13 challenge); a finished game is replaced by a new one outside
// the timing.
void BM_OneFrameOfPlay(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto session = std::make_unique<AutoplaySession>(Offline(mode));
    for (auto _ : state) {
        session->frame();
        if (session->isFinished()) {
            state.PauseTiming();
            session.reset();
            session = std::make_unique<AutoplaySession>(Offline(mode));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_OneFrameOfPlay)->Arg(0)->Arg(3)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
