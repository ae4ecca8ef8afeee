// Verified scores against the real service: games played by the autoplay player
// on seeds the service hands out, submitted as the game submits them, then
// proven with their play records; the service replays each in its worker
// processes and marks the result verified only when the replay reaches it.
// Forged proofs are refused, each with its reason, and mark nothing.
//
// The service's clock of seeds is the test's (--seed-clock-file): a headless
// game plays far faster than real time, so the test moves that clock on by the
// game's length before proving, as a real game's time would have passed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "AutoplaySession.h"
#include "DataSystemManager.h"
#include "engine/headless/HeadlessRunner.h"
#include "PlayRecord.h"
#include "PlayRecorder.h"
#include "RankingCalls.h"
#include "RankingServerProcess.h"
#include "SubmitKey.h"

namespace {

// The two play paths carry the proof exchange: a seed is asked for at the first, and the finished
// game is sent back to the second with the id and seal that came with that seed.
constexpr const char* kSeedPath = "/treeline/play_seed.php";
constexpr const char* kProofPath = "/treeline/play_proof.php";
// The two marked lists are paths of their own beside the lists named in RankingCalls, whose
// answers must stay free of marks.
constexpr const char* kTopMarked = "/treeline/kvs_top100_verified.php";
constexpr const char* kAroundMarked = "/treeline/kvs_my_top100_verified.php";
// Given to the service as its seed lifetime and used again by the expiry case, so that both change
// together.
constexpr int kLifetimeSeconds = 600;

// The record and the score are taken in the same observer call, so they belong to the same game.
struct Game {
    PlayRecord record;
    int score = 0;
};

// The first finished game of an autoplay run of mode on seed (headless, offline).
// dataDir: the save files (a Lv99 game from a checkpoint needs one that reached it).
// frameTimes: the frames' times in turn (seconds), where given.
std::optional<Game> PlayGame(int mode, uint32_t seed, int missAt, const std::string& start = "",
                             const std::string& dataDir = "", const std::vector<float>& frameTimes = {}) {
    // Filled by the observer through a reference. It stays empty when the run ends without a
    // replayable game, which is why callers assert the result before they use it.
    std::optional<Game> out;
    PlayRecorder::SetObserver([&out](const PlayRecorder& r) {
        // The observer can be called again before the session ends, so the test on out keeps the
        // first replayable game and ignores later ones.
        if (!out && r.isReplayable()) out = Game{r.record(), r.score()};
    });
    {
        // The inner block ends the session while out and the observer are still in place, so a
        // call made during its teardown finds a valid target.
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = mode;
        options.seed = seed;
        options.missAt = missAt;
        options.startLevel = start;
        options.dataDir = dataDir;
        AutoplaySession session(options);
        // Has to come before runUntil, so that the given times apply from the first frame of the
        // run. An empty list leaves the runner's own timing alone.
        if (!frameTimes.empty()) session.runner().setFrameTimes(frameTimes);
        session.runUntil([&out] { return out.has_value(); }, 60 * 60 * 20);
    }
    // The observer is shared by all recorders and holds a reference to the local out. Left in
    // place, the next recorder to report would write to a variable that no longer exists.
    PlayRecorder::SetObserver(PlayRecorder::Observer());
    return out;
}

// A 144 Hz display's frame times, each a little off, now and then a late one.
std::vector<float> UnevenFrameTimes() {
    // The times come from a fixed xorshift sequence and not from a random source, so each run of
    // the test gets the same frames. The start value must not be zero, since xorshift never leaves
    // zero.
    std::vector<float> times;
    uint32_t x = 2463534242u;
    // 144 * 60 * 5 gives 43200 frames, about five minutes at 144 frames a second.
    for (int f = 0; f < 144 * 60 * 5; ++f) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // x % 2001 lies in 0 to 2000, so the bracket lies in -1 to 1 and the shift in -0.4 to 0.4
        // ms, against a frame of about 6.94 ms. The time therefore stays positive.
        const float off = 0.0004f * (static_cast<float>(x % 2001) / 1000.0f - 1.0f);
        // Frames 96, 193, 290 and so on last three display periods, about 20.8 ms, with no shift
        // added. x is still advanced for them, so the sequence does not depend on where they fall.
        times.push_back(f % 97 == 96 ? 3.0f / 144.0f : 1.0f / 144.0f + off);
    }
    return times;
}

// Base64 with - and _ as the last two characters and no = at the end. A byte 0x4D gives 77 >> 2 =
// 19, T, then its two left bits moved up by four give 16, Q, so the text is TQ.
std::string Base64Url(const std::vector<uint8_t>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    uint32_t bits = 0;
    int held = 0;
    for (uint8_t b : bytes) {
        // Older bits run off the top of the 32-bit value without harm: at most 5 bits wait when a
        // byte comes in, so only the lowest 13 are ever read.
        bits = (bits << 8) | b;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += kAlphabet[(bits >> held) & 63];
        }
    }
    // Two or four bits are left when the length is no multiple of three. They are filled up with
    // zeros on the right; an empty input leaves none and gives an empty text.
    if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
    return out;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed encoding
// fails the test, yet the function still returns whatever bytes it has.
std::string Encoded(const PlayRecord& record) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(PlayRecord::Encode(record, bytes));
    return Base64Url(bytes);
}

// Kept as the texts the service sent, so that id and seal go back in the proof exactly as they
// came. value is what the game is played on; it reaches the service again only inside the record.
struct Ticket {
    std::string id, value, issued, seal;
};

// Each call that acts for a player sends both texts, so they are passed around together.
struct Player {
    std::string uuid, password;
};

// gtest builds a new fixture for each test, so the server, the clock at 0 and the player counter
// start afresh. Tests that need other options stop the service and call Start again; TearDown
// expects a service it can stop.
class RankingProofTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Start()) << m_server.Log(); }
    void TearDown() override { EXPECT_TRUE(m_server.Stop()) << m_server.Log(); }

    // Can be called again after a stop: the clock file is written anew with the time already
    // reached, so seed time never jumps back. The file has to exist before the service starts with
    // its path. The caller's options come first, followed by the clock and lifetime.
    bool Start(std::vector<std::string> args = {}) {
        m_clockFile = m_server.Folder() + "/clock";
        SetClock(m_clockMs);
        args.insert(args.end(), {"--seed-clock-file", m_clockFile, "--seed-lifetime",
                                 std::to_string(kLifetimeSeconds)});
        return m_server.Start(args);
    }
    // Built anew for each use, so it takes the port the server has at that moment, also after a
    // restart.
    RankingCalls Calls() const { return RankingCalls(m_server.Port(), SubmitKey::Offset()); }

    // The service's clock of seeds, moved on (written whole before any request reads it).
    void SetClock(long long ms) {
        // Remembered here as well as in the file, because PassTime adds to it and Start writes it
        // again.
        m_clockMs = ms;
        const std::string partial = m_clockFile + ".new";
        {
            // The block closes the stream, and so writes out its buffer, before the rename.
            // Without it the renamed file could still be empty.
            std::ofstream out(partial);
            out << ms;
        }
        // Both names lie in the same folder, so the rename swaps the file in one step: a reader
        // finds the old number or the new one, never half of it.
        std::filesystem::rename(partial, m_clockFile);
    }
    // Rounds up to whole milliseconds and adds one, so that rounding never leaves the clock short
    // of the given time. 12.3456 seconds become 12346 + 1 = 12347 ms.
    void PassTime(double seconds) { SetClock(m_clockMs + static_cast<long long>(std::ceil(seconds * 1000.0)) + 1); }

    // The counter keeps the uuids apart where a test uses one name repeatedly: after proof-Other-0
    // come proof-Prover-1, proof-Prover-2 and so on. The name shown in the lists stays the same
    // for all of them.
    Player NewPlayer(const std::string& name) {
        Player p;
        p.uuid = "proof-" + name + "-" + std::to_string(m_players++);
        EXPECT_TRUE(Calls().Register(p.uuid, name, p.password));
        return p;
    }
    Ticket TakeSeed(const Player& p, int mode, int start = 0) { return TakeSeedOn(Calls(), p, mode, start); }
    // Static and given its calls, so that a test can ask another instance than the fixture's own.
    // A refused request is recorded as a failure, but a ticket is still returned and the caller
    // goes on with it.
    static Ticket TakeSeedOn(const RankingCalls& calls, const Player& p, int mode, int start = 0) {
        HttpProbe::_tReply reply = calls.Post(kSeedPath, {{"uuid", p.uuid},
                                                           {"password", p.password},
                                                           {"mode", std::to_string(mode)},
                                                           {"start", std::to_string(start)}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        return {RankingCalls::Child(reply.body, "id"), RankingCalls::Child(reply.body, "value"),
                RankingCalls::Child(reply.body, "issued"), RankingCalls::Child(reply.body, "seal")};
    }
    // std::stoul throws when the text does not begin with a number, so a ticket without a value
    // ends the test here and no game is played on a made-up seed.
    static uint32_t SeedOf(const Ticket& t) { return static_cast<uint32_t>(std::stoul(t.value)); }
    HttpProbe::_tReply Prove(const Player& p, int mode, long score, const Ticket& t, const std::string& record) {
        return ProveOn(Calls(), p, mode, score, t, record);
    }
    // Sends the claim as the game would: mode and score say which result is meant, seed_id and
    // seal which seed it was played on. It makes no assertion of its own, so callers can expect a
    // refusal, and it can run on a second thread.
    static HttpProbe::_tReply ProveOn(const RankingCalls& calls, const Player& p, int mode, long score,
                                      const Ticket& t, const std::string& record) {
        return calls.Post(kProofPath, {{"uuid", p.uuid},
                                         {"password", p.password},
                                         {"mode", std::to_string(mode)},
                                         {"score", std::to_string(score)},
                                         {"seed_id", t.id},
                                         {"seal", t.seal},
                                         {"record", record}});
    }
    // The verified marks of the top list with marks: name -> mark.
    std::string MarkOf(const std::string& name, int mode = 0) { return MarkOn(Calls(), name, mode); }
    // Gives 1, 0 or absent. If several players share the name, the first one in the answer counts.
    // The name becomes part of a regular expression, so it must hold plain letters and digits
    // only.
    static std::string MarkOn(const RankingCalls& calls, const std::string& name, int mode = 0) {
        HttpProbe::_tReply reply = calls.Post(kTopMarked, {{"kvs", "YsjgtyuT"}, {"mode", std::to_string(mode)},
                                                             {"reverse", "1"}});
        EXPECT_EQ(reply.status, 200) << reply.body;
        std::smatch m;
        std::regex item("<item><rank>[0-9]+</rank><name>" + name +
                        "</name><score>[0-9]+</score>(<me>[0-9]+</me>)?<verified>([01])</verified></item>");
        // The mark is group 2, because group 1 is the optional me element.
        return std::regex_search(reply.body, m, item) ? m[2].str() : "absent";
    }
    // Returns one row for each of the player's results, in board order, each value followed by a
    // space and a line end: 1 on board 0 and 0 on board 3 read "1 \n0 \n". A player without
    // results gives an empty text.
    std::string Stored(const Player& p, const std::string& column) const {
        return m_server.Rows("SELECT r." + column + " FROM results AS r JOIN players AS p ON p.id = r.player "
                             "WHERE p.uuid = '" + p.uuid + "' ORDER BY r.board");
    }

    RankingServerProcess m_server;
    std::string m_clockFile;
    long long m_clockMs = 0;
    int m_players = 0;
};

// Takes one player per game through the whole path: seed, play, submit, mark 0, clock, proof, mark
// 1, and then a better score that loses the mark. The order matters, since a proof needs a stored
// result and a clock that has moved on.
TEST_F(RankingProofTest, AProvenBestIsMarkedVerifiedInTheListsWithMarks) {
    struct {
        int mode;
        // 0 is the usual beginning. Another value is sent with the seed request and also given to
        // the autoplay player, so that the game starts where the seed was issued for.
        int start;
        int missAt;
        bool uneven;  // at a real display's uneven frame times (a record of many kilobytes)
    } games[] = {{0, 0, 7, false}, {3, 0, 5, false}, {3, 30, 34, false}, {1, 0, 4, false}, {2, 0, 25, true},
                 {0, 0, 25, true}};
    // Holds an unproven result on board 0 throughout. It is checked again at the end, to show that
    // other players' proofs leave it unmarked.
    Player other = NewPlayer("Other");
    ASSERT_EQ(Calls().Submit(other.uuid, other.password, 0, 2).status, 200);
    // Save files that have reached the Lv99 checkpoint 90.
    const std::string saves = m_server.Folder() + "/saves";
    {
        AutoplayOptions first;
        first.headless = true;
        first.offline = true;
        first.mode = 3;
        first.dataDir = saves;
        AutoplaySession session(first);
        // The session is not run; it is there so that the save data can be changed and saved while
        // it is alive. 90 lies above the start 30 used in the table.
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = 90;
        ASSERT_TRUE(DataSystemManager::getInstance()->Save());
    }
    for (const auto& g : games) {
        // A new player for each game keeps the stored rows apart: the checks below expect exactly
        // one row, although modes 0 and 3 are played twice.
        Player p = NewPlayer("Prover");
        Ticket t;
        std::optional<Game> game;
        // An uneven game's record must be larger than a common request body: the
        // autoplay player may fall early on some seed's courses, so such a game
        // takes another seed (each a seed the service issued) until its record is.
        size_t recordBytes = 0;
        // An even game leaves the loop after its first attempt. Ticket, game and size are replaced
        // together, so after the loop they belong to the same attempt, even if all eight stayed
        // small; the check after the loop then fails.
        for (int attempt = 0; attempt < 8; ++attempt) {
            t = TakeSeed(p, g.mode, g.start);
            ASSERT_EQ(t.seal.size(), 64u);
            game = PlayGame(g.mode, SeedOf(t), g.missAt, g.start ? std::to_string(g.start) : "", saves,
                            g.uneven ? UnevenFrameTimes() : std::vector<float>());
            ASSERT_TRUE(game) << "mode " << g.mode;
            // Shows that the run really used the issued seed. A record with another seed would be
            // refused, as the forgery cases below show.
            ASSERT_EQ(game->record.seed, SeedOf(t));
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(PlayRecord::Encode(game->record, bytes));
            recordBytes = bytes.size();
            if (!g.uneven || recordBytes > 4096u) break;
        }
        if (g.uneven) {
            EXPECT_GT(recordBytes, 4096u);
        }
        // Comes before the proof, which only marks a result that is already stored. Submitting
        // alone leaves the mark at 0.
        ASSERT_EQ(Calls().Submit(p.uuid, p.password, g.mode, game->score).status, 200);
        EXPECT_EQ(MarkOf("Prover", g.mode), "0");
        // The game was played in far less than its own length. If the clock stood still here, the
        // proof would be refused for implausible times.
        PassTime(game->record.TotalSeconds());
        HttpProbe::_tReply proof = Prove(p, g.mode, game->score, t, Encoded(game->record));
        ASSERT_EQ(proof.status, 200) << proof.body << m_server.Log();
        EXPECT_EQ(RankingCalls::Child(proof.body, "verified"), "1");
        EXPECT_EQ(RankingCalls::Child(proof.body, "score"), std::to_string(game->score));
        // Reads the database itself, so that the mark is checked where it is stored and not only
        // in the answer.
        EXPECT_EQ(Stored(p, "verified"), "1 \n");
        EXPECT_EQ(MarkOf("Prover", g.mode), "1") << "mode " << g.mode;
        // The list around the player carries the marks too; the protocol's own lists carry none.
        HttpProbe::_tReply around = Calls().Board(kAroundMarked, p.uuid, p.password, g.mode);
        ASSERT_EQ(around.status, 200);
        EXPECT_NE(around.body.find("<me>"), std::string::npos);
        EXPECT_NE(around.body.find("<verified>1</verified>"), std::string::npos);
        HttpProbe::_tReply plain = Calls().Board(RankingCalls::kTop, p.uuid, p.password, g.mode);
        EXPECT_EQ(plain.body.find("verified"), std::string::npos);
        // A new best replaces the verified result and clears its mark.
        if (game->score < (g.mode == 3 ? 100 : 50)) {
            // The guard leaves out games that already reached 100 in mode 3 or 50 in the other
            // modes, so score + 1 never goes beyond those figures.
            ASSERT_EQ(Calls().Submit(p.uuid, p.password, g.mode, game->score + 1).status, 200);
            EXPECT_EQ(Stored(p, "verified"), "0 \n");
        }
    }
    EXPECT_EQ(MarkOf("Other"), "0");
    EXPECT_TRUE(m_server.WaitForLog("path=/treeline/play_proof.php status=200 .*outcome=\"proof verified\""));
}

// Each forged or broken proof is refused with its reason, logged, and marks nothing.
TEST_F(RankingProofTest, ForgedProofsAreRefusedWithTheirReason) {
    enum Forgery {
        // The number of each forgery also goes into its player's name and into the trace, so that
        // every case has a player of its own and a failure names its case.
        kScoreOneAbove, kReleaseMoved, kSlowedFrames, kTooFastForTheClock, kSeedOfAnother, kReusedSeed, kExpired,
        kTruncated, kOversized, kOtherMode, kFormOtherMode, kBadSeal, kNotSubmitted, kRecordOfAnotherSeed
    };
    const struct {
        Forgery forgery;
        const char* reason;  // "replay reached" is followed by the replay's score
    } cases[] = {
        {kScoreOneAbove, "replay reached"},   {kReleaseMoved, "replay reached"},
        {kSlowedFrames, "implausible times"}, {kTooFastForTheClock, "implausible times"},
        {kSeedOfAnother, "unknown seed"},     {kReusedSeed, "reused seed"},
        {kExpired, "expired seed"},           {kTruncated, "malformed record"},
        {kOversized, "malformed record"},     {kOtherMode, "other mode"},
        {kFormOtherMode, "other mode"},       {kBadSeal, "unknown seed"},
        {kNotSubmitted, "no such result"},    {kRecordOfAnotherSeed, "malformed record"},
    };
    // Every case starts from a real game and changes one thing, so the refusal can be put down to
    // that change. The switch alters record, score, formMode, used or encoded, and the common part
    // after it submits, moves the clock and sends the proof.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason + std::string(" #") + std::to_string(c.forgery));
        Player p = NewPlayer("Fg" + std::to_string(c.forgery));
        // For the other-mode case the game is played in mode 1, while the ticket and the form both
        // say mode 0. The form case further down is the reverse: the record fits the ticket and
        // only the form names mode 1.
        const int mode = c.forgery == kOtherMode ? 1 : 0;
        Ticket t = TakeSeed(p, 0);
        std::optional<Game> game = PlayGame(mode, SeedOf(t), 6);
        ASSERT_TRUE(game);
        // The release case spoils the first stick and needs a score that this can change, so a
        // game that ended almost at once would show nothing.
        ASSERT_GE(game->score, 3);
        PlayRecord record = game->record;
        long score = game->score;
        int formMode = 0;
        Ticket used = t;
        // Left empty unless a case builds its own bytes. An empty text means that the record is
        // encoded after the switch, with whatever the case changed in it.
        std::string encoded;
        switch (c.forgery) {
            // The raised score is also the one submitted below, so the result exists and only the
            // replay contradicts it. With a game of 6 the claim is 7 and the answer reads "replay
            // reached 6".
            case kScoreOneAbove: ++score; break;
            case kReleaseMoved:
                // The release that laid the first stick, 20 frames early: the stick falls short.
                for (size_t i = 1; i < record.events.size(); ++i) {
                    // The first release that directly follows a growing press is the one wanted.
                    // The loop begins at 1 because it looks at the event before.
                    if (record.events[i].kind == PlayRecord::kRelease &&
                        record.events[i - 1].kind == PlayRecord::kPressGrow) {
                        record.events[i].frame -= 20;
                        break;
                    }
                }
                break;
            // The clock is later moved on by the length of the unaltered game, taken from
            // game->record and not from record, so it is the record's own frame times that are
            // refused.
            case kSlowedFrames:
                // Each frame a thousandth of a second: the stick grows in tiny, precise steps.
                for (PlayRecord::_tRun& run : record.runs) run.dt = 0.001f;
                break;
            case kTooFastForTheClock: break;  // the clock is not moved on
            // The record is given the other player's seed too, so that record and ticket agree and
            // only the owner is wrong. The answer is the same as for a seed that does not exist.
            case kSeedOfAnother: {
                Player owner = NewPlayer("Owner");
                used = TakeSeed(owner, 0);
                record.seed = SeedOf(used);
                break;
            }
            // Goes through a complete good proof first, with its own submit and clock step, which
            // is why the common part below skips both for this case.
            case kReusedSeed: {
                ASSERT_EQ(Calls().Submit(p.uuid, p.password, mode, score).status, 200);
                PassTime(record.TotalSeconds());
                HttpProbe::_tReply first = Prove(p, mode, score, t, Encoded(record));
                ASSERT_EQ(first.status, 200) << first.body;
                // Removes the mark the first proof rightly gave. Otherwise the check at the end
                // could not tell it from a mark given by the second proof.
                ASSERT_EQ(m_server.Exec("UPDATE results SET verified = 0"), true);
                break;
            }
            // Moves the clock 600001 ms, one more than the lifetime, and the common part adds the
            // game's length on top.
            case kExpired: PassTime(kLifetimeSeconds); break;
            case kTruncated: {
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(PlayRecord::Encode(record, bytes));
                // Cut before the text is made, so the base64 itself is well formed and the record
                // inside it is what breaks off.
                bytes.resize(bytes.size() / 2);
                encoded = Base64Url(bytes);
                break;
            }
            case kOversized: {
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(PlayRecord::Encode(record, bytes));
                // One byte more than a record may have. The real record stays at the front and the
                // rest is filled up, so the size is what differs.
                bytes.resize(PlayRecord::kMaxBytes + 1, 0x01);
                encoded = Base64Url(bytes);
                break;
            }
            case kOtherMode: break;  // a hard game on a normal game's seed
            case kFormOtherMode: formMode = 1; break;
            // Changes one character for certain, whatever it was, and keeps the length, so the
            // seal is wrong in value but not in form. used is a copy, so t stays as issued.
            case kBadSeal: used.seal[10] = used.seal[10] == '0' ? '1' : '0'; break;
            case kNotSubmitted: break;
            // Turning over the lowest bit always gives a different seed, while the form still
            // names the ticket that was issued.
            case kRecordOfAnotherSeed: record.seed ^= 1u; break;
        }
        if (c.forgery != kNotSubmitted && c.forgery != kReusedSeed) {
            // Submitted on the board the form names, so that a missing result is not the reason
            // for the refusal in the other cases.
            ASSERT_EQ(Calls().Submit(p.uuid, p.password, formMode, score).status, 200);
        }
        if (c.forgery != kTooFastForTheClock && c.forgery != kReusedSeed) PassTime(game->record.TotalSeconds());
        if (encoded.empty()) encoded = Encoded(record);
        HttpProbe::_tReply proof = Prove(p, formMode, score, used, encoded);
        EXPECT_EQ(proof.status, 422) << proof.body;
        EXPECT_EQ(RankingCalls::Child(proof.body, "verified"), "0");
        const std::string reason = RankingCalls::Child(proof.body, "reason");
        // Compares only the beginning, since the replay's reason goes on with the score it
        // reached.
        EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
        if (c.forgery == kScoreOneAbove) {
            EXPECT_EQ(reason, "replay reached " + std::to_string(game->score));
        }
        if (c.forgery == kReleaseMoved) {
            // If the replay still reached the old score, the moved release would have changed
            // nothing and the case would prove nothing.
            EXPECT_NE(reason, "replay reached " + std::to_string(game->score));
        }
        // The pattern has no closing quote, because the log may give more detail after the reason
        // than the answer does.
        EXPECT_TRUE(m_server.WaitForLog("status=422 .*outcome=\"proof refused: " + reason));
        const std::string stored = Stored(p, "verified");
        // Also holds for the player who never submitted, for whom there is no row and the text is
        // empty.
        EXPECT_EQ(stored.find('1'), std::string::npos) << stored;
        EXPECT_NE(MarkOf("Fg" + std::to_string(c.forgery), formMode), "1");
    }
}

// --lists verified: the protocol's lists and own ranks count verified results only.
TEST_F(RankingProofTest, VerifiedListsAnswerVerifiedResultsOnly) {
    // SetUp has already started the service with its usual lists, so it is stopped and started
    // again with the option.
    ASSERT_TRUE(m_server.Stop());
    ASSERT_TRUE(Start({"--lists", "verified"})) << m_server.Log();
    Player proven = NewPlayer("Proven");
    Player claimed = NewPlayer("Claimed");
    // The claim is higher than the proven score, so if it counted, it would take rank 1 and push
    // Proven to rank 2.
    ASSERT_EQ(Calls().Submit(claimed.uuid, claimed.password, 0, 50).status, 200);
    Ticket t = TakeSeed(proven, 0);
    std::optional<Game> game = PlayGame(0, SeedOf(t), 5);
    ASSERT_TRUE(game);
    ASSERT_EQ(Calls().Submit(proven.uuid, proven.password, 0, game->score).status, 200);
    PassTime(game->record.TotalSeconds());
    ASSERT_EQ(Prove(proven, 0, game->score, t, Encoded(game->record)).status, 200);

    std::vector<RankingCalls::_tItem> items;
    HttpProbe::_tReply top = Calls().Board(RankingCalls::kTop, claimed.uuid, claimed.password, 0);
    ASSERT_EQ(top.status, 200);
    ASSERT_TRUE(RankingCalls::Items(top.body, items));
    ASSERT_EQ(items.size(), 1u) << top.body;
    EXPECT_EQ(items[0].name, "Proven");
    EXPECT_EQ(items[0].rank, 1) << "the unverified 50 counts for nothing";
    HttpProbe::_tReply own = Calls().Board(RankingCalls::kOnlyRank, proven.uuid, proven.password, 0);
    ASSERT_EQ(own.status, 200);
    EXPECT_EQ(RankingCalls::Child(own.body, "rank"), "1");
    // Claimed has a stored result but no verified one, and is answered like a player without any
    // result: no rank of their own and no list around them.
    EXPECT_EQ(Calls().Board(RankingCalls::kOnlyRank, claimed.uuid, claimed.password, 0).status, 400);
    EXPECT_EQ(Calls().Board(RankingCalls::kAround, claimed.uuid, claimed.password, 0).status, 400);
    HttpProbe::_tReply around = Calls().Board(kAroundMarked, proven.uuid, proven.password, 0);
    ASSERT_EQ(around.status, 200);
    EXPECT_NE(around.body.find("<name>Proven</name><score>" + std::to_string(game->score) +
                               "</score><me>0</me><verified>1</verified>"),
              std::string::npos)
        << around.body;
}

// The operator's commands, on the stopped service's database.
int Operator(const std::vector<std::string>& args, std::string& output) {
    // Puts each argument in single quotes for the shell, so an argument must not contain one
    // itself. Error output is joined to the normal output, so messages from either can be checked.
    std::string command = TREELINE_RANKING_BINARY;
    for (const std::string& a : args) command += " '" + a + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    // output is only added to, never emptied, so callers clear it between commands.
    int status = pclose(pipe);
    // Gives the command's exit code, or -1 if it was ended by a signal. A pipe that could not be
    // opened also gives -1, so no failure passes for the expected 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Follows Fair's rank through the change: 2 behind Cheat's 50, 1 while Cheat is hidden, and 2
// again afterwards. The service is stopped for each command and started again to see the result.
TEST_F(RankingProofTest, HiddenPlayersLeaveEveryListAndCountAndComeBack) {
    Player cheat = NewPlayer("Cheat");
    Player fair = NewPlayer("Fair");
    ASSERT_EQ(Calls().Submit(cheat.uuid, cheat.password, 0, 50).status, 200);
    ASSERT_EQ(Calls().Submit(fair.uuid, fair.password, 0, 9).status, 200);
    ASSERT_EQ(RankingCalls::Child(Calls().Board(RankingCalls::kOnlyRank, fair.uuid, fair.password, 0).body, "rank"),
              "2");
    ASSERT_TRUE(m_server.Stop());
    std::string said;
    ASSERT_EQ(Operator({"hide", "--player", cheat.uuid, "--db", m_server.Database()}, said), 0) << said;
    EXPECT_NE(said.find("treeline-ranking: hide: player " + cheat.uuid + " hidden from every list (1 results"),
              std::string::npos)
        << said;
    ASSERT_TRUE(Start()) << m_server.Log();
    // The service must not report a mismatch at this start: hiding has to change the stored counts
    // along with the player, or ranks would still count the hidden result.
    EXPECT_EQ(m_server.Log().find("did not match"), std::string::npos) << "the counts followed";
    EXPECT_EQ(RankingCalls::Child(Calls().Board(RankingCalls::kOnlyRank, fair.uuid, fair.password, 0).body, "rank"),
              "1");
    std::vector<RankingCalls::_tItem> items;
    ASSERT_TRUE(RankingCalls::Items(Calls().Board(RankingCalls::kTop, fair.uuid, fair.password, 0).body, items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "Fair");
    EXPECT_EQ(MarkOf("Cheat"), "absent");
    // A hidden player is refused with 403 when submitting, but gets 400 when asking for a rank,
    // the same answer as a player who has none.
    EXPECT_EQ(Calls().Submit(cheat.uuid, cheat.password, 0, 50).status, 403);
    EXPECT_EQ(Calls().Board(RankingCalls::kOnlyRank, cheat.uuid, cheat.password, 0).status, 400);

    ASSERT_TRUE(m_server.Stop());
    said.clear();
    ASSERT_EQ(Operator({"unhide", "--player", cheat.uuid, "--db", m_server.Database()}, said), 0) << said;
    ASSERT_TRUE(Start()) << m_server.Log();
    EXPECT_EQ(m_server.Log().find("did not match"), std::string::npos);
    EXPECT_EQ(RankingCalls::Child(Calls().Board(RankingCalls::kOnlyRank, fair.uuid, fair.password, 0).body, "rank"),
              "2");
    EXPECT_EQ(RankingCalls::Child(Calls().Board(RankingCalls::kOnlyRank, cheat.uuid, cheat.password, 0).body, "rank"),
              "1");
    said.clear();
    // An unknown player must give exit code 1, so that a mistyped uuid is not taken for a success.
    EXPECT_EQ(Operator({"hide", "--player", "nobody-at-all", "--db", m_server.Database()}, said), 1) << said;
}

// Stores one good and one refused proof for the same player, clears all marks, and lets the
// operator's command replay both. Only the good one may bring its mark back.
TEST_F(RankingProofTest, VerifyReplaysAPlayersStoredProofsAgain) {
    Player p = NewPlayer("Again");
    Ticket good = TakeSeed(p, 0);
    std::optional<Game> game = PlayGame(0, SeedOf(good), 4);
    ASSERT_TRUE(game);
    ASSERT_EQ(Calls().Submit(p.uuid, p.password, 0, game->score).status, 200);
    PassTime(game->record.TotalSeconds());
    ASSERT_EQ(Prove(p, 0, game->score, good, Encoded(game->record)).status, 200);
    // A forged proof of a higher mode-3 result, refused by its replay.
    Ticket forged = TakeSeed(p, 3);
    std::optional<Game> lv99 = PlayGame(3, SeedOf(forged), 3);
    ASSERT_TRUE(lv99);
    // Submits five more than was played, so the result exists but the replay falls short. If the
    // game reached 3, the claim is 8 and the replay reaches 3.
    ASSERT_EQ(Calls().Submit(p.uuid, p.password, 3, lv99->score + 5).status, 200);
    PassTime(lv99->record.TotalSeconds());
    ASSERT_EQ(Prove(p, 3, lv99->score + 5, forged, Encoded(lv99->record)).status, 422);
    ASSERT_TRUE(m_server.Stop());
    // The marks lost (say, restored from an old backup): verify gives them back from the proofs.
    ASSERT_TRUE(m_server.Exec("UPDATE results SET verified = 0"));
    std::string said;
    // Expects 0 although one of the two proofs falls short: a replay that disagrees is a finding
    // of the command and not a failure of it.
    ASSERT_EQ(Operator({"verify", "--player", p.uuid, "--db", m_server.Database()}, said), 0) << said;
    EXPECT_NE(said.find("mode 0, score " + std::to_string(game->score) + ": verified"), std::string::npos) << said;
    EXPECT_NE(said.find("mode 3, score " + std::to_string(lv99->score + 5) + ": replay reached " +
                        std::to_string(lv99->score)),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("treeline-ranking: verify: player " + p.uuid), std::string::npos) << said;
    // Rows come in board order, so the first is the proven mode 0 and the second the refused mode
    // 3.
    EXPECT_EQ(Stored(p, "verified"), "1 \n0 \n");
    // Shows that the service starts on the database the command has changed, and leaves it running
    // for TearDown.
    ASSERT_TRUE(Start()) << m_server.Log();
}

// A replay worker that ends (here: killed) is started again, and proofs go on verifying.
TEST_F(RankingProofTest, AWorkerThatEndsIsReplaced) {
    // Linux lists the direct children of a thread in this file as process ids separated by spaces,
    // which is why the main thread's id appears twice in the path.
    std::ifstream children("/proc/" + std::to_string(m_server.Pid()) + "/task/" + std::to_string(m_server.Pid()) +
                           "/children");
    std::vector<pid_t> workers;
    for (pid_t pid; children >> pid;) workers.push_back(pid);
    // The service is started without a worker option here, so this is its usual number. A children
    // file that cannot be read gives none and fails here, before any signal is sent.
    ASSERT_EQ(workers.size(), 2u);
    // Ends both, so that no old worker is left that could answer the proofs below in place of a
    // new one.
    for (pid_t pid : workers) kill(pid, SIGKILL);
    // Three proofs for two workers, so the service has to go on after a first replay and not
    // merely manage one.
    for (int round = 0; round < 3; ++round) {
        Player p = NewPlayer("Survivor");
        Ticket t = TakeSeed(p, 0);
        std::optional<Game> game = PlayGame(0, SeedOf(t), 3 + round);
        ASSERT_TRUE(game);
        ASSERT_EQ(Calls().Submit(p.uuid, p.password, 0, game->score).status, 200);
        PassTime(game->record.TotalSeconds());
        HttpProbe::_tReply proof = Prove(p, 0, game->score, t, Encoded(game->record));
        EXPECT_EQ(proof.status, 200) << proof.body << m_server.Log();
    }
    EXPECT_TRUE(m_server.WaitForLog("replay worker [12] \\(pid [0-9]+\\): the worker ended; started again"));
}

// A replay that takes longer than the time limit (here a "worker" that never
// answers: sleep) is refused "replay failed", and its worker started again.
TEST_F(RankingProofTest, AReplayOverTheTimeLimitIsRefusedAndItsWorkerReplaced) {
    ASSERT_TRUE(m_server.Stop());
    // With one worker, the log line must name worker 1. The 600 given as game resources serves
    // sleep as its duration, far beyond the limit of one second.
    ASSERT_TRUE(Start({"--replay-workers", "1", "--replay-worker", "/bin/sleep", "--game-resources", "600",
                       "--replay-time-limit", "1"}))
        << m_server.Log();
    Player p = NewPlayer("Slow");
    Ticket t = TakeSeed(p, 0);
    std::optional<Game> game = PlayGame(0, SeedOf(t), 3);
    ASSERT_TRUE(game);
    ASSERT_EQ(Calls().Submit(p.uuid, p.password, 0, game->score).status, 200);
    PassTime(game->record.TotalSeconds());
    HttpProbe::_tReply proof = Prove(p, 0, game->score, t, Encoded(game->record));
    EXPECT_EQ(proof.status, 422);
    EXPECT_EQ(RankingCalls::Child(proof.body, "reason"), "replay failed");
    EXPECT_TRUE(m_server.WaitForLog("replay worker 1 \\(pid [0-9]+\\): the replay took longer than the time limit; "
                                    "started again"));
    // The log says why the replay failed, while the answer to the player gives only the short
    // reason checked above.
    EXPECT_TRUE(m_server.WaitForLog("outcome=\"proof refused: replay failed: the replay took longer"));
    EXPECT_EQ(Stored(p, "verified"), "0 \n");
    // The refused proof is stored with its outcome, so it is kept for a later look even though it
    // marked nothing.
    EXPECT_EQ(m_server.Rows("SELECT outcome FROM proofs"), "replay failed \n");
}

// A player's proofs on one board are kept up to the newest eight; a seed of a
// dropped proof still proves nothing.
TEST_F(RankingProofTest, APlayersNewestProofsAreKept) {
    // Plays ten games, each allowed to go one step further than the last, so that every submit can
    // be a new best with a proof of its own. Ten proofs with eight kept means that the first two
    // are dropped.
    Player p = NewPlayer("Keeper");
    std::vector<Ticket> used;
    for (int i = 0; i < 10; ++i) {
        Ticket t = TakeSeed(p, 0);
        std::optional<Game> game = PlayGame(0, SeedOf(t), 2 + i);
        ASSERT_TRUE(game);
        ASSERT_EQ(Calls().Submit(p.uuid, p.password, 0, game->score).status, 200);
        PassTime(game->record.TotalSeconds());
        ASSERT_EQ(Prove(p, 0, game->score, t, Encoded(game->record)).status, 200);
        used.push_back(t);
    }
    EXPECT_EQ(m_server.Rows("SELECT count(*) FROM proofs"), "8 \n");
    // Seed ids rise in the order they are issued, so after used[0] and used[1] are dropped the
    // lowest one left is used[2].
    EXPECT_EQ(m_server.Rows("SELECT min(seed) FROM proofs"), used[2].id + " \n");
    HttpProbe::_tReply again = Prove(p, 0, 1, used[0], "VExQUg");
    EXPECT_EQ(again.status, 422);
    // The reason is no longer "reused seed", since the proof that showed the use is gone, but the
    // seed must not count as unused either.
    EXPECT_EQ(RankingCalls::Child(again.body, "reason"), "unknown seed");
}

// Bodies larger than the protocol's own (records) hold a place each: the 65th at
// once is answered 503 at its head, and a place comes back with its request.
TEST_F(RankingProofTest, OnlySoManyLargeBodiesAreHeldAtOnce) {
    // Sends only the head and announces a body that never follows. With Expect: 100-continue the
    // service has to decide at the head, and an admitted request then waits and keeps its place.
    auto head = [](int fd) {
        const std::string text =
            "POST /treeline/play_proof.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 1000000\r\n"
            "Expect: 100-continue\r\n\r\n";
        return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    };
    // Reads up to the blank line that ends a head. If the connection closes first, it returns what
    // has come so far, and the caller's comparison then fails.
    auto answer = [](int fd) {
        std::string got;
        char buffer[512];
        while (got.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    };
    // The sockets stay open on purpose: each one holds a place for as long as its request is
    // unfinished.
    std::vector<int> held;
    for (int i = 0; i < 64; ++i) {
        int fd = HttpProbe::Connect(m_server.Port());
        ASSERT_GE(fd, 0);
        held.push_back(fd);
        ASSERT_TRUE(head(fd));
        EXPECT_EQ(answer(fd).rfind("HTTP/1.1 100 Continue", 0), 0u) << i;
    }
    int extra = HttpProbe::Connect(m_server.Port());
    ASSERT_TRUE(head(extra));
    const std::string refused = answer(extra);
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    EXPECT_NE(refused.find("Retry-After: 2"), std::string::npos) << refused;
    close(extra);
    // Frees exactly one place. The refused connection closed just before held none.
    close(held.back());
    held.pop_back();
    // The place of the closed one comes back (once the service has seen it go).
    bool admitted = false;
    // The service notices a closed connection only after a moment, so new requests are tried until
    // one is admitted. Each try closes its own socket, so a try that succeeds does not keep the
    // place.
    for (int attempt = 0; attempt < 1000 && !admitted; ++attempt) {
        int fd = HttpProbe::Connect(m_server.Port());
        ASSERT_TRUE(head(fd));
        admitted = answer(fd).rfind("HTTP/1.1 100 Continue", 0) == 0;
        close(fd);
    }
    EXPECT_TRUE(admitted);
    for (int fd : held) close(fd);
    // A small proof needs no such place.
    Player p = NewPlayer("Small");
    EXPECT_EQ(Prove(p, 0, 1, Ticket{"1", "1", "1", std::string(64, '0')}, "VExQUg").status, 422);
}

// Two instances on one PostgreSQL database: a seed is used once, whichever
// instance is asked, also when both are asked at once.
TEST_F(RankingProofTest, ASeedIsUsedOnceAcrossInstances) {
    if (!m_server.OnPostgres()) GTEST_SKIP() << "instances share a PostgreSQL database";
    // Shares the database and the secret file, since a seal made by one instance has to be
    // accepted by the other.
    RankingServerProcess second(m_server.Database(), m_server.SecretFile());
    // Reads the same clock file, so one PassTime moves the seed time of both instances.
    ASSERT_TRUE(second.Start({"--seed-clock-file", m_clockFile})) << second.Log();
    RankingCalls other(second.Port(), SubmitKey::Offset());
    for (int round = 0; round < 3; ++round) {
        Player p = NewPlayer("Tw" + std::to_string(round));
        Ticket t = TakeSeedOn(other, p, 0);  // issued by the second, proven at both
        std::optional<Game> game = PlayGame(0, SeedOf(t), 4 + round);
        ASSERT_TRUE(game);
        ASSERT_EQ(Calls().Submit(p.uuid, p.password, 0, game->score).status, 200);
        PassTime(game->record.TotalSeconds());
        const std::string record = Encoded(game->record);
        HttpProbe::_tReply here, there;
        // The thread writes only there and the main thread only here, and both are read after the
        // join, so the two answers need no lock.
        std::thread atSecond([&] { there = ProveOn(other, p, 0, game->score, t, record); });
        here = Prove(p, 0, game->score, t, record);
        atSecond.join();
        // Adds the two comparisons as 0 or 1: a sum of 2 would mean that the seed was used twice,
        // 0 that both were refused.
        EXPECT_EQ((here.status == 200) + (there.status == 200), 1) << here.body << there.body;
        const HttpProbe::_tReply& refused = here.status == 200 ? there : here;
        EXPECT_EQ(refused.status, 422);
        EXPECT_EQ(RankingCalls::Child(refused.body, "reason"), "reused seed");
        EXPECT_EQ(MarkOf("Tw" + std::to_string(round)), "1");
        ASSERT_TRUE(m_server.Exec("UPDATE results SET verified = 0"));
    }
    EXPECT_TRUE(second.Stop()) << second.Log();
}

// migrate carries the marks, the proofs, the seeds still to be used and the
// hidden players from SQLite into PostgreSQL.
TEST_F(RankingProofTest, MigrationCarriesMarksSeedsProofsAndHiddenPlayers) {
    // Prepares a SQLite service with one proven player, one hidden player and one unused seed,
    // copies it into the fixture's PostgreSQL database, and then checks there that each of them
    // still behaves as before.
    if (!m_server.OnPostgres()) GTEST_SKIP() << "a copy into PostgreSQL: the PostgreSQL run";
    const std::string file = m_server.Folder() + "/source.db";
    const std::string secret = m_server.Folder() + "/source.db.secret";
    RankingServerProcess sqlite(file, secret);
    ASSERT_TRUE(sqlite.Start({"--seed-clock-file", m_clockFile})) << sqlite.Log();
    RankingCalls calls(sqlite.Port(), SubmitKey::Offset());
    // Registered by hand, because NewPlayer would register them at the fixture's own service and
    // not at the SQLite one.
    Player a, h;
    a.uuid = "moved-proven";
    h.uuid = "moved-hidden";
    ASSERT_TRUE(calls.Register(a.uuid, "Moved", a.password));
    ASSERT_TRUE(calls.Register(h.uuid, "Hidden", h.password));
    ASSERT_EQ(calls.Submit(h.uuid, h.password, 0, 40).status, 200);
    // Two seeds for the same player: the first is used before the move and must stay used, the
    // second must still be good after it.
    Ticket first = TakeSeedOn(calls, a, 0);
    Ticket later = TakeSeedOn(calls, a, 0);  // still unused when the database moves
    std::optional<Game> game = PlayGame(0, SeedOf(first), 3);
    ASSERT_TRUE(game);
    ASSERT_EQ(calls.Submit(a.uuid, a.password, 0, game->score).status, 200);
    PassTime(game->record.TotalSeconds());
    ASSERT_EQ(ProveOn(calls, a, 0, game->score, first, Encoded(game->record)).status, 200);
    ASSERT_TRUE(sqlite.Stop()) << sqlite.Log();
    std::string said;
    ASSERT_EQ(Operator({"hide", "--player", h.uuid, "--db", file}, said), 0) << said;

    ASSERT_TRUE(m_server.Stop());
    said.clear();
    ASSERT_EQ(Operator({"migrate", "--from", file, "--to", m_server.Database()}, said), 0) << said;
    EXPECT_NE(said.find("proof rows: equal"), std::string::npos) << said;
    EXPECT_NE(said.find("seed rows: equal"), std::string::npos) << said;
    // The seal of the later seed was made with the SQLite service's secret. The copy must be in
    // place before the start, or that seal would not be accepted here.
    std::filesystem::copy_file(secret, m_server.SecretFile(), std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(Start()) << m_server.Log();
    EXPECT_EQ(MarkOf("Moved"), "1");
    EXPECT_EQ(MarkOf("Hidden"), "absent");
    EXPECT_EQ(RankingCalls::Child(Prove(a, 0, game->score, first, Encoded(game->record)).body, "reason"),
              "reused seed");
    // The seed handed out by the SQLite service proves a better game on the copy.
    std::optional<Game> better = PlayGame(0, SeedOf(later), game->score + 3);
    ASSERT_TRUE(better);
    ASSERT_GT(better->score, game->score);
    ASSERT_EQ(Calls().Submit(a.uuid, a.password, 0, better->score).status, 200);
    EXPECT_EQ(MarkOf("Moved"), "0");
    // The later seed was issued before the first game's time was passed, so both games' lengths
    // together have to stay below the lifetime of 600 seconds.
    PassTime(better->record.TotalSeconds());
    HttpProbe::_tReply proof = Prove(a, 0, better->score, later, Encoded(better->record));
    EXPECT_EQ(proof.status, 200) << proof.body;
    EXPECT_EQ(MarkOf("Moved"), "1");
    // Without this the database could hand out an id that a copied seed already has.
    EXPECT_GT(std::stoll(TakeSeed(a, 0).id), std::stoll(later.id)) << "seed ids go on from the copied ones";
    said.clear();
    // Run while the service is up, unlike the commands above. The player must come back into its
    // list without a restart, with the unproven result still unmarked.
    ASSERT_EQ(Operator({"unhide", "--player", h.uuid, "--db", m_server.Database()}, said), 0) << said;
    EXPECT_EQ(MarkOf("Hidden"), "0");
}

}  // namespace
