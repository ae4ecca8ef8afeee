// Replays of whole games without drawing, as a service checks a best: the 50-tree
// normal, hard and danger games and the 100-level Lv99 game (from level 0), each
// recorded once from a seeded autoplay player that crosses everything, then replayed
// again and again by one replayer (a long-lived worker). Reported per game: CPU
// time (the benchmark's CPU column), games_per_second on one core, frames and game
// seconds (real_time_ratio: seconds of play per second of computer time).
// The worst cases a worker can be handed: records that never finish, of
// PlayRecord::kMaxFrames frames at 1/60 s: one never touched (the game waits for
// the stick), one whose press is held to the end (the stick grows to its longest
// and stays there), one with the most touches a record holds. Beside them, as
// their reference, the same games replayed as the game itself runs them.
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

// How an endless record touches.
enum Touching { kNever = 0, kHeld = 1, kEveryFrame = 2 };

// A record of the most frames a record may hold that never finishes: never touched; or the
// grow button pressed at frame 90 (the stick waits for it by then) and never released; or a
// press on none of the buttons and its release at every frame from 90 on, the most events a
// record may hold (each frame with a touch is a whole engine frame).
PlayRecord EndlessRecord(int mode, Touching touching) {
    PlayRecord r;
    r.mode = static_cast<uint8_t>(mode);
    r.seed = kSeed;
    r.runs = {{PlayRecord::kMaxFrames, 1.0f / 60.0f}};
    if (touching == kHeld) r.events = {{90, PlayRecord::kPressGrow}};
    if (touching == kEveryFrame) {
        for (uint32_t i = 0; i < PlayRecord::kMaxEvents; ++i)
            r.events.push_back({90 + i, i % 2 == 0 ? PlayRecord::kPressNone : PlayRecord::kRelease});
    }
    return r;
}

[[gnu::noinline]] PlayReplayer::_tResult ReplayOnce(PlayReplayer& replayer, const PlayRecord& record) {
    return replayer.replay(record);
}

void Replay(benchmark::State& state, const PlayRecord& record, std::optional<int> score,
            bool asPlayed = false) {
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    replayer.setAsPlayed(asPlayed);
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
    state.counters["games_per_second"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["real_time_ratio"] =
        benchmark::Counter(record.TotalSeconds(), benchmark::Counter::kIsIterationInvariantRate);
}

void WholeGame(benchmark::State& state, bool asPlayed) {
    const int mode = static_cast<int>(state.range(0));
    const std::optional<Recorded>& game = Game(mode);
    if (!game) {
        state.SkipWithError("the autoplay game did not finish");
        return;
    }
    state.SetLabel(mode == 0 ? "normal" : mode == 1 ? "hard" : mode == 2 ? "danger" : "Lv99");
    Replay(state, game->record, game->score, asPlayed);
}

void BM_ReplayWholeGame(benchmark::State& state) {
    WholeGame(state, false);
}
BENCHMARK(BM_ReplayWholeGame)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The reference beside it in the same run: the same records replayed as the game itself
// runs them (seen, its records saved, every frame a whole engine frame), as replays ran
// before they left out what does not play.
void BM_ReplayWholeGameAsPlayed(benchmark::State& state) {
    WholeGame(state, true);
}
BENCHMARK(BM_ReplayWholeGameAsPlayed)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ReplayEndlessRecord(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const auto touching = static_cast<Touching>(state.range(1));
    const char* how = touching == kNever  ? ", never touched"
                      : touching == kHeld ? ", held from frame 90"
                                          : ", touched at every frame from 90 on";
    state.SetLabel(std::string(mode == 0 ? "normal" : "Lv99") + how);
    Replay(state, EndlessRecord(mode, touching), std::nullopt);
}
BENCHMARK(BM_ReplayEndlessRecord)
    ->ArgNames({"mode", "touching"})
    ->Args({0, kNever})
    ->Args({0, kHeld})
    ->Args({0, kEveryFrame})
    ->Args({3, kNever})
    ->Args({3, kHeld})
    ->Args({3, kEveryFrame})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
