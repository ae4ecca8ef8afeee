// Seeded autoplay games of the ranked modes are recorded as they are played and
// replayed, headless and without drawing, to the same score; a record changed
// where it matters replays to another one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "BestPlayRecord.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "GameScene.h"
#include "PlayRecord.h"
#include "PlayRecorder.h"
#include "PlayReplayer.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

struct Played {
    PlayRecord record;
    int score = 0;
    bool replayable = false;
};

class PlayReplay : public testing::Test {
protected:
    void SetUp() override {
        PlayRecorder::SetObserver([this](const PlayRecorder& r) {
            m_finished.push_back({r.record(), r.score(), r.isReplayable()});
        });
    }
    void TearDown() override { PlayRecorder::SetObserver(PlayRecorder::Observer()); }

    // One autoplay game of a mode, offline; the record of its (first) game.
    // `after` runs in the session once the game's score is final (its save records written);
    // frameTimes (seconds) are the frames' times, in turn, where given.
    std::optional<Played> play(int mode, uint32_t seed, int missAt, const std::string& startLevel = "",
                               AutoplayOptions options = AutoplayOptions(),
                               const std::function<void()>& after = {},
                               const std::vector<float>& frameTimes = {}) {
        m_finished.clear();
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        options.seed = seed;
        options.missAt = missAt;
        options.startLevel = startLevel;
        {
            AutoplaySession session(options);
            if (!frameTimes.empty()) session.runner().setFrameTimes(frameTimes);
            if (!session.runUntil([&] { return !m_finished.empty(); }, 60 * 60 * 20)) return std::nullopt;
            if (after) after();
        }
        return m_finished.front();
    }

    std::vector<Played> m_finished;
};

struct ModeCase {
    int mode;
    const char* start;  // Lv99 start level
    int lastMiss;       // misses planned at 1 ... lastMiss (trees, or the Lv99 level shown)
};

TEST_F(PlayReplay, SeededAutoplayGamesOfEveryRankedModeReplayToTheirScore) {
    const ModeCase modes[] = {{0, "", 12}, {1, "", 12}, {2, "", 12}, {3, "", 12}};
    constexpr uint32_t kGamesPerMode = 50;
    for (const ModeCase& m : modes) {
        std::vector<Played> games;
        for (uint32_t i = 0; i < kGamesPerMode; ++i) {
            const uint32_t seed = 1000u + 7919u * i + static_cast<uint32_t>(m.mode);
            // Every tenth game crosses the whole course (no miss planned).
            const int missAt = i % 10 == 9 ? -1 : 1 + static_cast<int>(i % m.lastMiss);
            std::optional<Played> p = play(m.mode, seed, missAt, m.start);
            ASSERT_TRUE(p) << "mode " << m.mode << " seed " << seed << ": the game did not end";
            ASSERT_TRUE(p->replayable) << "mode " << m.mode << " seed " << seed;
            EXPECT_EQ(p->record.seed, seed) << "a launch with a fixed seed plays that seed first";
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(PlayRecord::Encode(p->record, bytes));
            PlayRecord parsed;
            ASSERT_EQ(PlayRecord::Parse(bytes.data(), bytes.size(), parsed), PlayRecord::kOk);
            p->record = parsed;
            games.push_back(*p);
        }
        m_finished.clear();
        PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
        for (const Played& g : games) {
            const PlayReplayer::_tResult r = replayer.replay(g.record);
            ASSERT_TRUE(r.ok) << r.failure;
            EXPECT_TRUE(r.finished) << "mode " << m.mode << " seed " << g.record.seed;
            EXPECT_EQ(r.score, g.score) << "mode " << m.mode << " seed " << g.record.seed;
            EXPECT_LE(r.frames, g.record.FrameCount());
        }
        // The replays' own records are the records they replayed, up to the final score (a continue
        // offer declined in the game, with no reward video in the replay, is never made there).
        ASSERT_EQ(m_finished.size(), games.size());
        for (size_t i = 0; i < games.size(); ++i) {
            const PlayRecord& again = m_finished[i].record;
            const PlayRecord& first = games[i].record;
            EXPECT_EQ(again.seed, first.seed) << i;
            EXPECT_EQ(again.startLevel, first.startLevel) << i;
            ASSERT_LE(again.FrameCount(), first.FrameCount()) << "mode " << m.mode << " game " << i;
            ASSERT_LE(again.events.size(), first.events.size()) << "mode " << m.mode << " game " << i;
            EXPECT_TRUE(std::equal(again.events.begin(), again.events.end(), first.events.begin()))
                << "mode " << m.mode << " game " << i;
            ASSERT_FALSE(again.runs.empty());
            EXPECT_EQ(again.runs.front().dt, first.runs.front().dt);
        }
    }
}

// Frame times as a real display gives them (a 60 Hz or a 144 Hz one, each frame a little
// off, now and then a late one) are recorded bit for bit and replay to the same score.
TEST_F(PlayReplay, GamesAtUnevenFrameTimesReplayToTheirScore) {
    const struct {
        float base;  // seconds
        float jitter;
    } displays[] = {{1.0f / 60.0f, 0.0009f}, {1.0f / 144.0f, 0.0004f}};
    std::vector<Played> games;
    for (int mode : {0, 3}) {
        for (uint32_t i = 0; i < 10; ++i) {
            const auto& display = displays[i % 2];
            std::vector<float> times;
            uint32_t x = 2463534242u + i;
            for (int f = 0; f < 60 * 60 * 10; ++f) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                const float off = display.jitter * (static_cast<float>(x % 2001) / 1000.0f - 1.0f);
                times.push_back(f % 97 == 96 ? display.base * 3.0f : display.base + off);
            }
            std::optional<Played> p =
                play(mode, 500u + i, 2 + static_cast<int>(i), "", AutoplayOptions(), {}, times);
            ASSERT_TRUE(p) << "mode " << mode << " game " << i;
            ASSERT_TRUE(p->replayable);
            EXPECT_GT(p->record.runs.size(), p->record.FrameCount() / 2) << "the frame times vary";
            games.push_back(*p);
        }
    }
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    for (const Played& g : games) {
        const PlayReplayer::_tResult r = replayer.replay(g.record);
        EXPECT_TRUE(r.finished) << "mode " << int(g.record.mode) << " seed " << g.record.seed;
        EXPECT_EQ(r.score, g.score) << "mode " << int(g.record.mode) << " seed " << g.record.seed;
    }
}

TEST_F(PlayReplay, AMovedReleaseChangesTheOutcome) {
    for (int mode : {0, 3}) {
        std::optional<Played> p = play(mode, 4242u + static_cast<uint32_t>(mode), 6);
        ASSERT_TRUE(p);
        ASSERT_GE(p->score, 3);
        // The release that laid the first stick, 20 frames (a third of a second of growth) early.
        PlayRecord changed = p->record;
        for (size_t i = 1; i < changed.events.size(); ++i) {
            if (changed.events[i].kind == PlayRecord::kRelease &&
                changed.events[i - 1].kind == PlayRecord::kPressGrow) {
                ASSERT_GT(changed.events[i].frame, changed.events[i - 1].frame + 20);
                changed.events[i].frame -= 20;
                break;
            }
        }
        ASSERT_NE(changed, p->record);
        PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
        const PlayReplayer::_tResult same = replayer.replay(p->record);
        const PlayReplayer::_tResult moved = replayer.replay(changed);
        ASSERT_TRUE(same.ok && moved.ok);
        EXPECT_EQ(same.score, p->score);
        EXPECT_LT(moved.score, p->score) << "mode " << mode << ": a short first stick falls";
    }
}

TEST_F(PlayReplay, AnotherSeedPlaysAnotherCourse) {
    std::optional<Played> p = play(0, 99u, 8);
    ASSERT_TRUE(p);
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    PlayRecord other = p->record;
    other.seed += 1;
    EXPECT_EQ(replayer.replay(p->record).score, p->score);
    EXPECT_NE(replayer.replay(other).score, p->score) << "the presses were timed for the first course";
}

TEST_F(PlayReplay, ThePauseMenuMakesAGameUnreplayable) {
    m_finished.clear();
    AutoplayOptions options;
    options.headless = true;
    options.offline = true;
    options.mode = 0;
    options.missAt = 4;
    options.pauseAt = 2;
    {
        AutoplaySession session(options);
        ASSERT_TRUE(session.runUntil([&] { return !m_finished.empty(); }, 60 * 60 * 10));
    }
    EXPECT_FALSE(m_finished.front().replayable);
}

// Lv99 games started at a checkpoint carry their start level and replay from it.
TEST_F(PlayReplay, Lv99GamesFromACheckpointReplayFromIt) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treeline_replay_lv99_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AutoplayOptions options;
    options.dataDir = dir.string();
    {
        AutoplayOptions first = options;
        first.headless = true;
        first.offline = true;
        first.mode = 3;
        AutoplaySession session(first);
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = 90;
        ASSERT_TRUE(DataSystemManager::getInstance()->Save());
    }
    std::vector<Played> games;
    for (int start : {30, 60, 90}) {
        for (int miss : {2, 5, -1}) {
            const int missAt = miss < 0 ? -1 : start + miss;  // the level shown: start + 1 is the first
            std::optional<Played> p =
                play(3, 700u + static_cast<uint32_t>(start + miss), missAt, std::to_string(start), options);
            ASSERT_TRUE(p) << start << " " << miss;
            EXPECT_EQ(p->record.startLevel, start);
            EXPECT_GE(p->score, start);
            games.push_back(*p);
        }
    }
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    for (const Played& g : games) {
        const PlayReplayer::_tResult r = replayer.replay(g.record);
        EXPECT_TRUE(r.finished) << int(g.record.startLevel) << " seed " << g.record.seed;
        EXPECT_EQ(r.score, g.score) << int(g.record.startLevel) << " seed " << g.record.seed;
    }
    PlayRecord atZero = games.front().record;
    atZero.startLevel = 0;
    EXPECT_NE(replayer.replay(atZero).score, games.front().score) << "the start level is part of the game";
    std::filesystem::remove_all(dir);
}

// The record of the best is kept beside the save records, replaced by a new best's and
// dropped when the new best's game cannot be replayed.
TEST_F(PlayReplay, TheBestsRecordIsKeptBesideTheSaves) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treeline_best_record_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AutoplayOptions options;
    options.dataDir = dir.string();
    const int kind = DataPlayerManager::DATA_KIND_NORMAL;
    struct Step {
        int missAt;
        int pauseAt;
        bool kept;      // a record is kept after this game
        int keptScore;  // and the score it reached
    };
    const Step steps[] = {
        {5, -1, true, 5},    // the first best
        {3, -1, true, 5},    // no new best: the record stays
        {8, 2, false, 0},    // a new best with the pause menu opened: the record is dropped
        {10, -1, true, 10},  // a new best again
    };
    std::optional<PlayRecord> kept;
    for (const Step& step : steps) {
        options.pauseAt = step.pauseAt;
        int score = -1;
        PlayRecord record;
        bool loaded = false;
        std::optional<Played> p = play(0, 300u + static_cast<uint32_t>(step.missAt), step.missAt, "", options,
                                       [&] { loaded = BestPlayRecord::Load(kind, score, record); });
        ASSERT_TRUE(p);
        ASSERT_EQ(loaded, step.kept) << "after the game missing at " << step.missAt;
        if (!step.kept) continue;
        EXPECT_EQ(score, step.keptScore);
        if (step.keptScore == p->score) {
            EXPECT_EQ(record, p->record);
            kept = record;
        } else {
            ASSERT_TRUE(kept);
            EXPECT_EQ(record, *kept) << "the earlier best's record is kept";
        }
    }
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    EXPECT_EQ(replayer.replay(*kept).score, 10);
    std::filesystem::remove_all(dir);
}

// What decides a game, frame by frame, compared bit for bit.
std::string Differs(const PlayReplayer::_tFrame& a, const PlayReplayer::_tFrame& b) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    const struct {
        const char* name;
        bool same;
    } fields[] = {
        {"frame", a.frame == b.frame},
        {"state", a.state == b.state},
        {"score", a.score == b.score},
        {"stick length", bits(a.stickLength) == bits(b.stickLength)},
        {"timer", bits(a.timer) == bits(b.timer)},
        {"player x", bits(a.playerX) == bits(b.playerX)},
        {"target", a.target == b.target},
        {"target x", bits(a.targetX) == bits(b.targetX)},
        {"target width", bits(a.targetWidth) == bits(b.targetWidth)},
        {"continue countdown", a.continueCountdown == b.continueCountdown},
    };
    for (const auto& f : fields)
        if (!f.same) return f.name;
    return "";
}

// Every frame of a replay, with the play's state after it.
struct Replayed {
    PlayReplayer::_tResult result;
    std::vector<PlayReplayer::_tFrame> frames;
};

Replayed ReplayWatched(PlayReplayer& replayer, const PlayRecord& record) {
    Replayed out;
    replayer.setFrameObserver([&out](const PlayReplayer::_tFrame& f) { out.frames.push_back(f); });
    out.result = replayer.replay(record);
    replayer.setFrameObserver(PlayReplayer::FrameObserver());
    return out;
}

void ExpectSameFrames(const Replayed& a, const Replayed& b, const std::string& what) {
    EXPECT_EQ(a.result.score, b.result.score) << what;
    EXPECT_EQ(a.result.finished, b.result.finished) << what;
    ASSERT_EQ(a.frames.size(), b.frames.size()) << what;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const std::string field = Differs(a.frames[i], b.frames[i]);
        ASSERT_EQ(field, "") << what << ": frame " << i << " (state " << a.frames[i].state << ")";
    }
}

// A replay leaves out what only shows and runs only the play in a frame without a touch; the
// game as it is played (seen, every frame a whole engine frame, its records saved) reaches
// the same state at every frame, whatever the game: misses, whole courses, uneven frame
// times, every ranked mode, Lv99 from a checkpoint.
TEST_F(PlayReplay, AReplayAgreesWithTheGameAsPlayedAtEveryFrame) {
    struct Game {
        int mode;
        int missAt;
        const char* start;
        bool uneven;  // frame times as a real display gives them
    };
    const Game games[] = {
        {0, 3, "", false}, {0, -1, "", false}, {0, 17, "", true},    {1, 5, "", false},
        {1, -1, "", true}, {2, 8, "", false},  {2, -1, "", false},   {3, 4, "", false},
        {3, 37, "", true}, {3, -1, "", false}, {3, 64, "60", false}, {3, -1, "90", true},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("treeline_replay_frames_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    AutoplayOptions options;
    options.dataDir = dir.string();
    {
        AutoplayOptions first = options;
        first.headless = true;
        first.offline = true;
        first.mode = 3;
        AutoplaySession session(first);
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = 90;
        ASSERT_TRUE(DataSystemManager::getInstance()->Save());
    }
    std::vector<Played> played;
    for (size_t i = 0; i < std::size(games); ++i) {
        const Game& g = games[i];
        std::vector<float> times;
        if (g.uneven) {
            for (int f = 0; f < 60 * 60 * 10; ++f)
                times.push_back(f % 89 == 88 ? 0.05f : (f % 3 == 0 ? 1.0f / 58.0f : 1.0f / 61.0f));
        }
        std::optional<Played> p =
            play(g.mode, 9000u + static_cast<uint32_t>(i), g.missAt, g.start, options, {}, times);
        ASSERT_TRUE(p) << "game " << i;
        ASSERT_TRUE(p->replayable) << "game " << i;
        played.push_back(*p);
    }
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    for (size_t i = 0; i < played.size(); ++i) {
        const Replayed lean = ReplayWatched(replayer, played[i].record);
        replayer.setAsPlayed(true);
        const Replayed asPlayed = ReplayWatched(replayer, played[i].record);
        replayer.setAsPlayed(false);
        EXPECT_TRUE(lean.result.finished) << "game " << i;
        EXPECT_EQ(lean.result.score, played[i].score) << "game " << i;
        ExpectSameFrames(lean, asPlayed, "game " + std::to_string(i));
    }
    std::filesystem::remove_all(dir);
}

// One replayer replays game after game (a long-lived worker): a game replayed after fifty
// others reaches, frame by frame, what it reaches on a fresh replayer.
TEST_F(PlayReplay, AGameReplayedAfterFiftyOthersReachesWhatItReachesAlone) {
    std::vector<Played> games;
    for (uint32_t i = 0; i < 51; ++i) {
        const int mode = static_cast<int>(i % 4);
        // Whole courses and misses; a new best in most of them, were they saved.
        const int missAt = i % 5 == 4 ? -1 : 2 + static_cast<int>(i % 9);
        std::optional<Played> p = play(mode, 31000u + i, missAt);
        ASSERT_TRUE(p) << i;
        games.push_back(*p);
    }
    Replayed alone;
    {
        PlayReplayer fresh(AutoplaySession::DefaultAssetDir());
        alone = ReplayWatched(fresh, games.back().record);
    }
    PlayReplayer worker(AutoplaySession::DefaultAssetDir());
    for (size_t i = 0; i + 1 < games.size(); ++i) {
        const PlayReplayer::_tResult r = worker.replay(games[i].record);
        ASSERT_TRUE(r.ok && r.finished) << i;
        EXPECT_EQ(r.score, games[i].score) << i;
    }
    const Replayed after = ReplayWatched(worker, games.back().record);
    EXPECT_EQ(after.result.score, games.back().score);
    ExpectSameFrames(alone, after, "after fifty others");
}

TEST_F(PlayReplay, TheChallengeIsNotReplayedYet) {
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    PlayRecord r;
    r.mode = GameScene::GAME_SCENE_MODE_CHALLANGE;
    r.runs = {{10, 0.01f}};
    const PlayReplayer::_tResult result = replayer.replay(r);
    EXPECT_FALSE(result.ok);
    EXPECT_STREQ(result.failure, "unsupported mode");
}

// A record made in memory may be longer than any parsed record: a long-lived worker
// refuses it at once instead of replaying without end.
TEST_F(PlayReplay, RecordsOverTheCapsAreRefused) {
    PlayRecord frames;
    frames.runs = {{PlayRecord::kMaxFrames, 1.0f / 60.0f}, {1, 1.0f / 60.0f}};
    PlayRecord events;
    events.runs = {{PlayRecord::kMaxFrames, 1.0f / 60.0f}};
    events.events.assign(PlayRecord::kMaxEvents + 1, {0, PlayRecord::kPressNone});
    PlayReplayer replayer(AutoplaySession::DefaultAssetDir());
    for (const PlayRecord* r : {&frames, &events}) {
        const PlayReplayer::_tResult result = replayer.replay(*r);
        EXPECT_FALSE(result.ok);
        EXPECT_STREQ(result.failure, "over the caps");
        EXPECT_EQ(result.frames, 0u);
    }
}

}  // namespace
