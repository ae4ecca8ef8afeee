// Whole Lv99 games, headless, with real save files in a fresh directory and, for
// the submission, our own ranking service on loopback: the level board, the
// checkpoints, the retry levels, the continue offer, the clear, and the start
// levels the programs accept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AutoplaySession.h"
#include "DB_Ranking.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "Lv99PlayLayer.h"
#include "Lv99SaveDirTest.h"
#include "PlayLayerUtil.h"
#include "ProgramRun.h"
#include "RankingServiceProcess.h"
#include "RankingWebAPI.h"
#include "ResultLayer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/input/KeyCode.h"
#include "engine/text/BitmapText.h"

namespace {

// Plays whole games through an AutoplaySession and checks them from outside: the layer's state
// number, its level, child nodes found by tag, and the save files read back. A typical test seeds
// the stored checkpoint and best score, calls start(), then steps frames with until() and compares
// what it finds. The helper methods share m_session and dereference it, so start() has to come
// before them. The later tests launch the built programs instead and judge exit status, the result
// line and the save directory.
constexpr int kFramesPerSecond = 60;
const char* const kName = "Autoplay";

// Returns a path that does not exist yet: leftovers of an earlier process with the same id are
// deleted, and creating the directory is left to whoever uses it. The process id keeps test runs
// going on at the same time apart.
std::string FreshDir(const std::string& what) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("treeline-lv99-" + what + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

class Lv99EndToEnd : public Lv99SaveDirTest {
protected:
    // The old session is destroyed before the new one is built; assigning alone would construct
    // the second while the first was still alive. The returned reference dies with the next
    // start() or m_session.reset().
    AutoplaySession& start(AutoplayOptions o) {
        m_session.reset();
        m_session = std::make_unique<AutoplaySession>(o);
        return *m_session;
    }
    Lv99PlayLayer* play() { return m_session->lv99Layer(); }
    // -1 stands for "no Lv99 layer right now", so a predicate can keep polling while the layer is
    // absent.
    int state() { return play() ? play()->machine().state() : -1; }
    int level() { return play() ? play()->getLevel() : -1; }
    // The limit is counted in frames of game time: the default 900 seconds become 54,000 frames.
    bool until(const std::function<bool()>& pred, float seconds = 900.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    engine::BitmapText* board() {
        return static_cast<engine::BitmapText*>(play()->getChildByTag(Lv99PlayLayer::TAG_LEVEL_LABEL));
    }
    // The reload makes this a check of saving: without it, a checkpoint changed in memory but not
    // written could pass.
    int storedCheckpoint() {
        DataSystemManager::getInstance()->Reload();  // as the file holds it
        return DataSystemManager::getInstance()->getData().m_lv99Checkpoint;
    }
    // Null when there is no layer or no result screen on it; the retry test relies on that to see
    // that the result screen has gone.
    ResultLayer* result() {
        return play() ? static_cast<ResultLayer*>(play()->getChildByTag(Lv99PlayLayer::TAG_RESULT_LAYER)) : nullptr;
    }

};

TEST_F(Lv99EndToEnd, TheLevelBoardShowsTheLevelPlusOneCentredByItsDigits) {
    // The x steps with the digit count, 170, 160, 152, so the cases sit on both sides of each
    // change: level 9 is the first with two digits ("10") and level 99 the first with three
    // ("100"). The last two start at 90, which needs the stored checkpoint 90.
    const struct {
        int checkpoint, start, level;
        const char* text;
        float x;
    } cases[] = {{0, 0, 0, "1", 170.0f}, {0, 0, 1, "2", 170.0f}, {0, 0, 9, "10", 160.0f},
                 {90, 90, 90, "91", 160.0f}, {90, 90, 99, "100", 152.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        seed(c.checkpoint, 0);
        start(options(c.start));
        // The level changes at the crossing itself; asking for state 9 as well reads the board
        // once the game waits for the player again.
        ASSERT_TRUE(until([&] { return level() == c.level && state() == 9; }));
        EXPECT_EQ(board()->getString(), c.text);
        EXPECT_EQ(board()->getPositionX(), c.x);
    }
}

TEST_F(Lv99EndToEnd, ACheckpointIsStoredAndAnnouncedOnceAndReplacesTheNewRecordCheck) {
    // The rule behind the rows: the stored value is rounded down to a ten and held within 90, and
    // a level is announced if it is a ten above that. The squirrel appears when nothing is
    // announced and the level beats the best, so 20 against a best of 25 shows neither.
    const struct {
        int stored, best, start, into;
        bool announced;
        int storedAfter;
        bool squirrel;
    } cases[] = {
        {0, 0, 0, 10, true, 10, false},     // 10 beats the best, yet the checkpoint is what shows
        {0, 0, 0, 11, false, 10, true},     // the next crossing makes the new-record check again
        {30, 0, 10, 20, false, 30, true},   // reached before: an ordinary crossing that beats the best
        {20, 0, 10, 20, false, 20, true},   // equal to the stored one: reached before, nothing re-announced
        {30, 25, 10, 20, false, 30, false}, // ... or does not
        {35, 0, 30, 40, true, 40, false},   // an edited 35 is read as 30: 40 is new
        {500, 0, 0, 10, false, 500, true},  // a damaged 500 is read as 90: nothing new, nothing lowered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " into " << c.into);
        seed(c.stored, c.best);
        start(options(c.start));
        // Stopping one level short puts earlier announcements into the baseline: in the row going
        // into 11, the sound for 10 has been counted by now and the difference is 0.
        ASSERT_TRUE(until([&] { return level() == c.into - 1; }));
        const int soundsBefore = m_session->runner().audio().countEffect("Sound/check_point.mp3");
        ASSERT_TRUE(until([&] { return level() == c.into; }));
        // The frame of the crossing.
        engine::Node* sign = play()->getChildByTag(Lv99PlayLayer::TAG_CHECKPOINT_SIGN);
        EXPECT_EQ(sign->isVisible(), c.announced);
        EXPECT_EQ(play()->getChildByTag(Lv99PlayLayer::TAG_NEWRECORD_SQUIRREL) != nullptr, c.squirrel);
        EXPECT_EQ(m_session->runner().audio().countEffect("Sound/check_point.mp3") - soundsBefore,
                  c.announced ? 1 : 0);
        EXPECT_EQ(storedCheckpoint(), c.storedAfter);  // saved at once
        if (c.announced) {
            // It rises to y 72 and goes back down and away within 1.3 s; the footer shakes back to its place.
            const float footerX = play()->getChildByTag(Lv99PlayLayer::TAG_FOOTER)->getPositionX();
            // 90 frames, or 1.5 s, which leaves a margin over the 1.3 s movement.
            m_session->runner().runFrames(kFramesPerSecond * 3 / 2);
            EXPECT_FALSE(sign->isVisible());
            EXPECT_EQ(play()->getChildByTag(Lv99PlayLayer::TAG_FOOTER)->getPositionX(), footerX);
        }
    }
}

TEST_F(Lv99EndToEnd, ADangerLevelRaisesItsSignWithTwoRedPulsesAndLowersItOnceCrossed) {
    AutoplaySession& s = start(options(0));
    const float H = PlayLayerUtil::WinSize().height;
    ASSERT_TRUE(until([&] { return level() == 4; }));  // level 4 (shown as 5) is a danger level
    // Taken in the frame of the crossing; the difference of one expected below therefore requires
    // the sound to start after this frame.
    const int sounds = s.runner().audio().countEffect("Sound/danger.wav");
    engine::Node* flash = play()->getChildByTag(Lv99PlayLayer::TAG_DANGER_FLASH);
    engine::Node* sign = play()->getChildByTag(Lv99PlayLayer::TAG_DANGER_SIGN);
    // Pulses: the flash rising to 130 and falling back, twice, then hidden; all within a second or so.
    int pulses = 0;
    // Two separate thresholds count each pulse once: after reaching 125 the flash must drop to 5
    // before another can count. They lie a little inside the real range because opacity is sampled
    // once a frame and may step past the exact peak.
    bool high = false;
    float seconds = 0.0f;
    ASSERT_TRUE(until([&] {
        // Adds up visible frames only, so the wait before the flash does not count; 60 visible
        // frames give 1.0 s, and the tolerance of 0.05 allows three frames either way.
        if (flash->isVisible()) seconds += 1.0f / kFramesPerSecond;
        if (!high && flash->getOpacity() >= 125) ++pulses, high = true;
        if (high && flash->getOpacity() <= 5) high = false;
        // Without pulses > 0 the wait could end at once, while the flash is still hidden before
        // its first pulse.
        return pulses > 0 && !flash->isVisible();
    }, 5.0f));
    EXPECT_EQ(pulses, 2);
    EXPECT_NEAR(seconds, 1.0f, 0.05f);
    EXPECT_EQ(s.runner().audio().countEffect("Sound/danger.wav") - sounds, 1);
    EXPECT_TRUE(sign->isVisible());
    // The argument is H - 75 here and H + 25 once lowered again, a travel of 100 units.
    EXPECT_FLOAT_EQ(sign->getPositionY(), PlayLayerUtil::LayoutY(H + 72.0f - 147.0f));
    // Crossed: back up over 0.2 s and hidden; level 5 is no danger level.
    ASSERT_TRUE(until([&] { return level() == 5 && state() == 9; }));
    EXPECT_FALSE(sign->isVisible());
    EXPECT_FLOAT_EQ(sign->getPositionY(), PlayLayerUtil::LayoutY(H + 72.0f - 47.0f));
}

TEST_F(Lv99EndToEnd, ARetryStartsFromTheLastTenReachedNeverBelowTheStartNorAboveNinety) {
    // The board shows the level plus one, so a miss at 58 is a fall on level 57 and the retry
    // starts at 50. A miss at 35 falls on 34 and gives 30, the start itself; a clear scores 100,
    // which is held to 90.
    const struct {
        int stored, start, missAt;  // missAt: the board's level (0: the game is cleared)
        int retryAt;
    } cases[] = {{30, 30, 58, 50}, {30, 30, 35, 30}, {0, 0, 6, 0}, {90, 90, 0, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " miss at " << c.missAt);
        seed(c.stored, 0);
        AutoplayOptions o = options(c.start);
        o.missAt = c.missAt == 0 ? -1 : c.missAt;
        AutoplaySession& s = start(o);
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.player().result().score, c.missAt == 0 ? 100 : c.missAt - 1);
        // The result screen's retry button.
        engine::Node* group = result()->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
        engine::Node* retry = group->getChildByTag(ResultLayer::TAG_RETRY_BUTTON);
        // From here the test plays by its own touches; an attached player could press buttons on
        // the result screen as well.
        s.player().detach();
        // The button's position is relative to its group, so the group does the conversion to
        // world space.
        s.runner().tap(group->convertToWorldSpace(retry->getPosition()));
        const bool restarted = until([&] {
            // Every second retry shows the interstitial, a panel the player closes with the back key.
            if (result() && result()->getState() == 24) s.runner().pressKey(engine::KeyCode::Back);
            return result() == nullptr && state() == 9;
        }, 30.0f);
        ASSERT_TRUE(restarted) << "result state " << (result() ? result()->getState() : -1) << " play state " << state();
        EXPECT_EQ(play()->getStartLevel(), c.retryAt);
        EXPECT_EQ(level(), c.retryAt);
        EXPECT_EQ(board()->getString(), std::to_string(c.retryAt + 1));
        // The first tree of the new game stands at its place at once.
        const auto& entry = play()->getCourseEntry(c.retryAt);
        EXPECT_EQ(play()->getChildByTag(static_cast<int>(entry.tag))->getPositionX(), entry.x);
    }
}

TEST_F(Lv99EndToEnd, AContinueIsOfferedAfterOneCrossingAndNotBefore) {
    // One miss on the first tree and one on the second, from each start. From 30, a miss at 31
    // scores 30 without a single crossing and still brings no offer, so it is crossings in this
    // game that count, not the score.
    const struct {
        int start, missAt;
        bool offered;
    } cases[] = {{0, 1, false}, {0, 2, true}, {30, 31, false}, {30, 32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " miss at " << c.missAt);
        seed(30, 0);
        AutoplayOptions o = options(c.start);
        o.missAt = c.missAt;
        o.acceptContinue = false;
        AutoplaySession& s = start(o);
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.player().counters().offers, c.offered ? 1 : 0);
        EXPECT_EQ(s.player().result().score, c.missAt - 1);
    }
}

TEST_F(Lv99EndToEnd, AnAcceptedContinueResumesTheLevelItFellOnAndTheGameGoesOn) {
    seed(0, 0);
    AutoplayOptions o = options(0);
    o.missAt = 5;
    o.acceptContinue = true;
    AutoplaySession& s = start(o);
    ASSERT_TRUE(until([&] { return state() == 29; })) << "the offer";
    const int fellOn = level();
    EXPECT_EQ(fellOn, 4);
    // Remembered before the continue, so that a course laid out anew would show up as a different
    // place for the next tree.
    const float nextX = play()->getCourseEntry(fellOn + 1).x;
    // Seeing state 37 on the way proves that the game came back through the continue, before the
    // wait for state 9.
    ASSERT_TRUE(until([&] { return state() == 37; }));
    ASSERT_TRUE(until([&] { return state() == 9; }));
    EXPECT_EQ(s.player().counters().offers, 1);
    EXPECT_EQ(s.player().counters().continues, 1);
    // The same level, the same next tree, the player back on the start edge.
    EXPECT_EQ(level(), fellOn);
    EXPECT_EQ(play()->getCourseEntry(fellOn + 1).x, nextX);
    const engine::Node* player = play()->getChildByTag(Lv99PlayLayer::TAG_PLAYER);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->getPosition(), engine::Vec2(10.0f, 188.0f));
    EXPECT_EQ(board()->getString(), std::to_string(fellOn + 1));
    // And the next crossing counts.
    ASSERT_TRUE(until([&] { return level() == fellOn + 1; }));
    EXPECT_EQ(board()->getString(), std::to_string(fellOn + 2));
}

TEST_F(Lv99EndToEnd, TheClearAfterLevelNinetyNineRecordsOneHundredAndSubmitsIt) {
    // Must be running before start(), because its address goes into the session's options.
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    AutoplayOptions o = options(0);
    o.offline = false;
    o.rankingUrl = service.BaseUrl();
    o.name = kName;
    AutoplaySession& s = start(o);
    // The clear and the rank-up are passing states, gone by the time the player finishes, so each
    // is latched frame by frame.
    bool clearSeen = false, rankUpSeen = false, errorSeen = false;
    ASSERT_TRUE(until([&] {
        clearSeen = clearSeen || state() == 39;
        if (ResultLayer* r = result()) {
            rankUpSeen = rankUpSeen || r->getState() == 16;
            errorSeen = errorSeen || r->getState() == 8;
        }
        return s.player().isFinished();
    }));
    EXPECT_EQ(s.player().resultLine(), "result: mode=3 score=100 best=100 new_record=1 saved=1");
    EXPECT_TRUE(clearSeen);
    EXPECT_EQ(s.player().counters().clears, 1);
    EXPECT_TRUE(rankUpSeen);
    EXPECT_FALSE(errorSeen);
    EXPECT_EQ(storedCheckpoint(), 90);  // level 100 is no checkpoint

    DataPlayerManager::getInstance()->Reload();
    const DataPlayer& record = DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99);
    EXPECT_EQ(record.m_score[0], 100);
    EXPECT_EQ(record.m_submitKey[0].size(), 32u);
    const DataRanking& ranking = DataRankingManager::getInstance()->getData(DataRankingManager::KIND_LV99);
    EXPECT_EQ(ranking.m_submitPending, 0);

    // Asks the service for the ranking afresh, so the score and name below come from its answer
    // and not from the local save. Update() is polled once per frame until it reports the end,
    // then success is checked separately.
    RankingWebAPI top(DataRankingManager::KIND_LV99, true);
    top.Begin();
    ASSERT_TRUE(until([&] { return top.Update(1.0f / kFramesPerSecond); }, 30.0f));
    ASSERT_TRUE(top.IsSucceeded());
    DB_Ranking::_tDB_Ranking first;
    ASSERT_TRUE(DB_Ranking::getInstance()->GetRanking(0, first, DataRankingManager::KIND_LV99));
    EXPECT_EQ(first.score, 100);
    EXPECT_EQ(first.name, kName);
}

// The programs, as a player starts them: exit status, what they print (stdout and stderr; the
// last result line), and the save directory.
ProgramRun RunProgram(const std::string& program, const std::string& arguments) {
    return RunCommand(program + " " + arguments + " 2>&1", "result:");
}

// Every file of a directory with its size and time of change.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto when = entry.last_write_time().time_since_epoch().count();
        files[entry.path().filename().string()] =
            std::to_string(entry.file_size()) + "@" + std::to_string(static_cast<long long>(when));
    }
    return files;
}

TEST_F(Lv99EndToEnd, AStartLevelNotYetReachedIsRefusedBeforeAnyFileIsTouched) {
    seed(20, 0);
    m_session.reset();
    const std::map<std::string, std::string> before = Snapshot(m_dir);
    // The autoplay program has to stay first: the accepted start at the end runs programs[0].
    std::vector<std::string> programs = {std::string(TREELINE_AUTOPLAY_PROGRAM) + " --autoplay --headless --offline"};
#ifdef TREELINE_GAME_PROGRAM
    programs.push_back(std::string(TREELINE_GAME_PROGRAM) + " --headless --frames 30");
#endif
    for (const std::string& program : programs) {
        // With 20 stored, these cover numbers that are no ten (5, 15, 95), tens not reached (30)
        // or beyond the last checkpoint (100), a negative, and text. "1e1" would pass as 10 if
        // read as a floating-point number, and the last value overflows 64 bits.
        for (const char* level : {"5", "15", "30", "100", "95", "x", "-10", "1e1", "99999999999999999999"}) {
            SCOPED_TRACE(program + " --start-level " + level);
            const ProgramRun run = RunProgram(program, "--mode 3 --data-dir " + m_dir + " --start-level " + level);
            EXPECT_EQ(run.status, 2);
            EXPECT_NE(run.output.find("allowed: 0, 10, 20"), std::string::npos) << run.output;
            EXPECT_EQ(Snapshot(m_dir), before);
        }
    }
    // A checkpoint reached is a start level: the game starts there.
    const ProgramRun run = RunProgram(programs[0], "--mode 3 --data-dir " + m_dir + " --start-level 20 --miss-at 23");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lastLine, "result: mode=3 score=22 best=22 new_record=1 saved=1");
}

TEST_F(Lv99EndToEnd, ADamagedCheckpointIsReadAsTheTenAtOrBelowItAndTheGamePlaysOn) {
    // 37 counts as 30, -4 as 0 and 1000 as 90. Each accepted start has its result line; the
    // refused ones, a ten above that value, exit with 2 and print none, so the line is empty.
    const struct {
        int stored;
        const char* startLevel;
        int status;
        const char* line;
    } cases[] = {
        {37, "30", 0, "result: mode=3 score=31 best=31 new_record=1 saved=1"},
        {37, "40", 2, ""},
        {-4, "0", 0, "result: mode=3 score=1 best=1 new_record=1 saved=1"},
        {-4, "10", 2, ""},
        {1000, "90", 0, "result: mode=3 score=91 best=91 new_record=1 saved=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " start " << c.startLevel);
        seed(c.stored, 0);
        m_session.reset();
        // Two above the start allows exactly one crossing: from 30 the miss is at 32 and the score
        // 31.
        const int miss = std::atoi(c.startLevel) + 2;
        const ProgramRun run = RunProgram(std::string(TREELINE_AUTOPLAY_PROGRAM) + " --autoplay --headless --offline",
                                   "--mode 3 --data-dir " + m_dir + " --start-level " + c.startLevel +
                                       " --miss-at " + std::to_string(miss));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(run.lastLine, c.line);
    }
}

TEST(Lv99Program, ACleanRunFromLevelZeroClearsTheMode) {
    // No seeding here: the program begins without a save directory, which is why 100 must come out
    // as a new record.
    const std::string dir = FreshDir("clean-run");
    const ProgramRun run =
        RunProgram(TREELINE_AUTOPLAY_PROGRAM, "--autoplay --headless --offline --mode 3 --data-dir " + dir);
    // EXPECT and not ASSERT, so that a failed check still reaches the removal of the directory
    // below.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lastLine, "result: mode=3 score=100 best=100 new_record=1 saved=1");
    std::filesystem::remove_all(dir);
}

}  // namespace
