// Replays of whole games without drawing, as a service checks a best: the 50-tree
// normal, hard and danger games and the 100-level Lv99 game (from level 0), each
// recorded once from a seeded autoplay player that crosses everything, then replayed
// again and again by one replayer (a long-lived worker). Reported per game: CPU
// time (the benchmark's CPU column), games_per_second on one core, frames and game
// seconds (real_time_ratio: seconds of play per second of computer time).
// The worst cases a worker can be handed: records that never finish, of
// PlayRecord::kMaxFrames frames at 1/60 s: one never pressed (the game waits for
// the stick) and one whose press is held to the end (the stick grows to its longest
// and stays there).
//
//   build/default/bench/game/bench_game_replay
//   bench/game/instructions-per-replay [BUILD_DIR]   (callgrind, counting inside ReplayOnce only)
#include <benchmark/benchmark.h>

#include <map>
#include <optional>

#include "AutoplaySession.h"
#include "PlayRecorder.h"
#include "PlayReplayer.h"

namespace {

struct Recorded {
    PlayRecord record;
    int score = 0;
};

constexpr uint32_t kSeed = 20270102u;

// The first finished game of a seeded autoplay run of the mode that crosses everything.
std::optional<Recorded> RecordGame(int mode) {
    std::optional<Recorded> out;
    PlayRecorder::SetObserver([&out](const PlayRecorder& r) {
        if (!out && r.isReplayable()) out = Recorded{r.record(), r.score()};
    });
    {
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        options.seed = kSeed + static_cast<uint32_t>(mode);
        AutoplaySession session(options);
        session.runUntil([&out] { return out.has_value(); }, 60 * 60 * 30);
    }
    PlayRecorder::SetObserver(PlayRecorder::Observer());
    return out;
}

// Recorded once per mode for the whole run.
const std::optional<Recorded>& Game(int mode) {
    static std::map<int, std::optional<Recorded>> games;
    auto it = games.find(mode);
    if (it == games.end()) it = games.emplace(mode, RecordGame(mode)).first;
    return it->second;
}

// A record of the most frames a record may hold that never finishes; holdFrom >= 0: the grow
// button is pressed at that frame (the stick waits for it by then) and never released.
PlayRecord EndlessRecord(int mode, int holdFrom) {
    PlayRecord r;
    r.mode = static_cast<uint8_t>(mode);
    r.seed = kSeed;
    r.runs = {{PlayRecord::kMaxFrames, 1.0f / 60.0f}};
    if (holdFrom >= 0) r.events = {{static_cast<uint32_t>(holdFrom), PlayRecord::kPressGrow}};
    return r;
}

[[gnu::noinline]] PlayReplayer::_tResult ReplayOnce(PlayReplayer& replayer, const PlayRecord& record) {
    return replayer.replay(record);
}

void Replay(benchmark::State& state, const PlayRecord& record, std::optional<int> score) {
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    replayer.replay(record);  // the fonts and sounds the first game loads, outside the timing
    for (auto _ : state) {
        const PlayReplayer::_tResult r = ReplayOnce(replayer, record);
        if (!r.ok || (score && (!r.finished || r.score != *score))) {
            state.SkipWithError("the replay reached another score");
            break;
        }
        benchmark::DoNotOptimize(r.score);
    }
    if (score) state.counters["score"] = *score;
    state.counters["frames_per_game"] = record.FrameCount();
    state.counters["game_seconds"] = record.TotalSeconds();
    state.counters["games_per_second"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["real_time_ratio"] =
        benchmark::Counter(record.TotalSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayWholeGame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const std::optional<Recorded>& game = Game(mode);
    if (!game) {
        state.SkipWithError("the autoplay game did not finish");
        return;
    }
    state.SetLabel(mode == 0 ? "normal" : mode == 1 ? "hard" : mode == 2 ? "danger" : "Lv99");
    Replay(state, game->record, game->score);
}
BENCHMARK(BM_ReplayWholeGame)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ReplayEndlessRecord(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const bool held = state.range(1) != 0;
    state.SetLabel(std::string(mode == 0 ? "normal" : "Lv99") + (held ? ", held from frame 90" : ", never pressed"));
    Replay(state, EndlessRecord(mode, held ? 90 : -1), std::nullopt);
}
BENCHMARK(BM_ReplayEndlessRecord)
    ->ArgNames({"mode", "held"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({3, 0})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
