// Replays of whole games without drawing, as a service would check a best: the
// 50-tree normal game and the 100-level Lv99 game, each recorded once from the
// autoplay player (no miss) and then replayed again and again by one replayer.
// Reported: the frames and game seconds per replay
// (real_time_ratio: seconds of play per second of computer time). Instructions
// per replay:
//   bench/game/instructions-per-replay BUILD_DIR
// (callgrind, counting inside ReplayOnce only).
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "AutoplaySession.h"
#include "PlayRecorder.h"
#include "PlayReplayer.h"
#include "engine/scene/SceneRunner.h"

namespace {

struct Recorded {
    PlayRecord record;
    int score = 0;
};

// The first finished game of an autoplay run of the mode that crosses everything.
std::optional<Recorded> Record(int mode) {
    std::optional<Recorded> out;
    PlayRecorder::SetObserver([&out](const PlayRecorder& r) {
        if (!out && r.isReplayable()) out = Recorded{r.record(), r.score()};
    });
    {
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        AutoplaySession session(options);
        session.runUntil([&out] { return out.has_value(); }, 60 * 60 * 30);
    }
    PlayRecorder::SetObserver(PlayRecorder::Observer());
    return out;
}

[[gnu::noinline]] PlayReplayer::_tResult ReplayOnce(PlayReplayer& replayer, const PlayRecord& record) {
    return replayer.replay(record);
}

void Replay(benchmark::State& state, int mode) {
    const std::optional<Recorded> game = Record(mode);
    if (!game) {
        state.SkipWithError("the autoplay game did not finish");
        return;
    }
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    replayer.replay(game->record);  // the fonts and sounds the first game loads, outside the timing
    for (auto _ : state) {
        const PlayReplayer::_tResult r = ReplayOnce(replayer, game->record);
        if (!r.ok || r.score != game->score) {
            state.SkipWithError("the replay reached another score");
            break;
        }
        benchmark::DoNotOptimize(r.score);
    }
    state.counters["score"] = game->score;
    state.counters["frames_per_game"] = game->record.FrameCount();
    state.counters["game_seconds"] = game->record.TotalSeconds();
    state.counters["real_time_ratio"] =
        benchmark::Counter(game->record.TotalSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayWholeNormalGame(benchmark::State& state) {
    Replay(state, 0);
}
BENCHMARK(BM_ReplayWholeNormalGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ReplayWholeLv99Game(benchmark::State& state) {
    Replay(state, 3);
}
BENCHMARK(BM_ReplayWholeLv99Game)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
