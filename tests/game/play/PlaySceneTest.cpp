// The normal, hard and danger games driven whole through the headless backend by
// the autoplay player (touches only), each in a fresh save directory with real
// enciphered save files. No ranking service here: submissions find nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "DB_Login.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "PauseLayer.h"
#include "PlayLayer.h"
#include "ResultLayer.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"
#include "engine/text/SystemText.h"

namespace {

constexpr int kFramesPerSecond = 60;

// Holds one session at a time, and the helpers look through it: until, play, state and fileExists
// all need start() to have been called and m_session not yet reset.
class PlayScene : public testing::Test {
protected:
    // Takes the options by value, so forcing headless and offline does not touch the caller's
    // copy, and a test can pass the same options to a second start().
    AutoplaySession& start(AutoplayOptions options) {
        options.headless = true;
        options.offline = true;
        // The new session is built before the assignment destroys the old one. Tests that start
        // several therefore reset m_session first, or two sessions would exist at once.
        m_session = std::make_unique<AutoplaySession>(options);
        return *m_session;
    }
    // Frames until pred holds, at most `seconds` of game time.
    bool until(const std::function<bool()>& pred, float seconds = 120.0f) {
        // The limit is turned into whole frames: the default 120 seconds gives 7200. Callers wrap
        // the result in ASSERT_TRUE, so a state that never comes fails the test instead of hanging
        // it.
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    PlayLayer* play() { return m_session->playLayer(); }
    // Gives -1 while there is no play layer, so a predicate can poll for a state from the first
    // frame, before the game scene is up.
    int state() { return play() ? play()->getState() : -1; }
    bool fileExists(const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(m_session->dataDir()) / name);
    }
    // The records as a new run would load them from the save directory.
    DataPlayer& savedPlayer(int kind) {
        // Without the reload a check would read the record the game has just changed in memory,
        // and would pass even if nothing had reached the disk.
        DataPlayerManager::getInstance()->Reload();
        return DataPlayerManager::getInstance()->getData(static_cast<DataPlayerManager::DataKind>(kind));
    }

    std::unique_ptr<AutoplaySession> m_session;
};

TEST_F(PlayScene, ClearingAllFiftyTreesShowsTheClearScreenThenSavesAndShowsTheResult) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        AutoplayOptions options;
        options.mode = mode;
        AutoplaySession& s = start(options);
        bool clearSeen = false;
        ASSERT_TRUE(until([&] {
            // Latched on each frame, because state 39 is over by the time the player is finished;
            // a look at the state after the loop would miss it.
            clearSeen = clearSeen || state() == 39;
            // Fifty crossings get 600 seconds, 36000 frames, in place of the default limit.
            return s.player().isFinished();
        }, 600.0f));
        EXPECT_TRUE(clearSeen);
        EXPECT_EQ(s.player().counters().clears, 1);
        EXPECT_EQ(s.player().result().mode, mode);
        EXPECT_EQ(s.player().result().score, 50);
        EXPECT_EQ(s.player().result().best, 50);
        EXPECT_TRUE(s.player().result().newRecord);

        // Saved in the mode's own record, with a submit key, and the mode's ranking marked pending.
        EXPECT_TRUE(fileExists("PlayLayer_" + std::to_string(mode)));
        EXPECT_TRUE(fileExists("RankingData_" + std::to_string(mode)));
        // A game that wrote into another mode's record would leave a file here, since the session
        // began with an empty save directory.
        for (int other : {0, 1, 2}) {
            if (other == mode) continue;
            EXPECT_FALSE(fileExists("PlayLayer_" + std::to_string(other)));
            EXPECT_FALSE(fileExists("RankingData_" + std::to_string(other)));
        }
        DataPlayer& record = savedPlayer(mode);
        ASSERT_GE(record.m_score.size(), 20u);
        EXPECT_EQ(record.m_score[0], 50);
        // The list is kept best first. One game on an empty record fills place 0 and leaves the
        // other nineteen at zero.
        for (int i = 1; i < 20; ++i) EXPECT_EQ(record.m_score[i], 0);
        EXPECT_EQ(record.m_submitKey[0].size(), 32u);
        // The ranking data is also read again from disk, so the pending mark checked next is the
        // saved one.
        DataRankingManager::getInstance()->Reload();
        EXPECT_EQ(DataRankingManager::getInstance()->getData(static_cast<DataRankingManager::Kind>(mode)).m_submitPending,
                  1);
        m_session.reset();
    }
}

// A disk that takes no more writes (every write to the save folder refused, as a full
// one refuses them): the game still ends with its result, but the result screen
// says the record could not be saved, the result line ends in saved=0, and the file
// keeps the earlier best.
TEST_F(PlayScene, AResultThatCannotBeSavedIsToldAndTheEarlierBestStays) {
    // A folder chosen by the test, shared by both sessions, so that the second game starts from
    // the first one's record. The process id keeps test processes running at the same time apart.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("treeline-full-" + std::to_string(::getpid()))).string();
    // Clears what an aborted run with the same process id may have left; an old record would
    // change the best and the new_record flag.
    std::filesystem::remove_all(dir);
    AutoplayOptions options;
    options.dataDir = dir;
    // The first game crosses two trees, runs with a working disk and puts a best of 2 in the file.
    // It also shows that the notice stays away when saving works.
    options.missAt = 2;
    {
        AutoplaySession& s = start(options);
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.player().resultLine(), "result: mode=0 score=2 best=2 new_record=1 saved=1");
        ResultLayer* result = static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER));
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->isSaveFailedShown());
        m_session.reset();
    }
    options.missAt = 5;
    AutoplaySession& s = start(options);
    std::vector<std::string> lines;
    // The sink keeps a reference to the local vector, so it must be taken off before this test
    // returns.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    // Installed after start(), so only writes from here on are refused. The hook answers false for
    // the step "write" alone and lets the other file steps through.
    engine::services().files->setFaultHook([](const char* step, const std::string&) {
        return std::string(step) != "write";
    });
    // The outcome is kept and asserted only after the hook and sink are removed. A failing ASSERT
    // returns from the test at once and would leave both in place for the tests that follow.
    const bool ran = s.run();
    engine::services().files->setFaultHook(nullptr);
    engine::setLogSink(nullptr);
    ASSERT_TRUE(ran);
    // The result still counts as a new best of 5, since that is judged in memory; only saved=0
    // tells that the file was not updated.
    EXPECT_EQ(s.player().resultLine(), "result: mode=0 score=5 best=5 new_record=1 saved=0");
    ResultLayer* result = static_cast<ResultLayer*>(play()->getChildByTag(PlayLayer::TAG_RESULT_LAYER));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isSaveFailedShown());
    engine::Node* group = result->getChildByTag(ResultLayer::TAG_RESULT_GROUP);
    ASSERT_NE(group, nullptr);
    engine::Node* notice = group->getChildByTag(ResultLayer::TAG_SAVE_FAILED);
    ASSERT_NE(notice, nullptr);
    std::string shown;
    // The notice may have children that are not text; the cast skips them, and the last text found
    // is the one compared.
    for (const auto& child : notice->getChildren())
        if (auto* text = dynamic_cast<engine::SystemText*>(child.get())) shown = text->getString();
    EXPECT_EQ(shown, "記録を保存できませんでした");
    // Both parts must stand in the same line, so a message about another file does not satisfy the
    // check.
    const bool logged = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("PlayLayer_0") != std::string::npos && l.find("not written") != std::string::npos;
    });
    EXPECT_TRUE(logged);
    // Memory holds 5 at this point. The reload inside savedPlayer brings back the 2 of the first
    // game.
    EXPECT_EQ(savedPlayer(DataPlayerManager::DATA_KIND_NORMAL).m_score[0], 2) << "the file keeps the earlier best";
    m_session.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(PlayScene, AResultWithoutAnAccountKeepsNoOtherScoresKey) {
    // A full list of 20 keyed results; the next result, made with no account, pushes
    // out the last one and must not inherit its key.
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("treeline-nokey-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    AutoplayOptions options;
    options.dataDir = dir;
    options.missAt = 3;
    {
        start(options);
        DataPlayer& record = DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_NORMAL);
        record.m_score.assign(20, 0);
        record.m_submitKey.assign(20, "");
        for (int i = 0; i < 20; ++i) {
            // Scores fall from 40 at place 0 to 21 at place 19, so a score of 3 is below them all
            // and can only enter at the last place.
            record.m_score[i] = 40 - i;
            // Each key ends in its own score, which shows later whose key it is. The numbers 40 to
            // 21 all have two digits, so each key is 2 + 28 + 2 = 32 characters long.
            record.m_submitKey[i] = "ke" + std::string(28, '0') + std::to_string(40 - i);  // a key's form
        }
        // Written to the shared folder before this session ends, so that the next one loads the
        // full list.
        DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_NORMAL);
        m_session.reset();
    }
    AutoplaySession& s = start(options);
    DB_Login::getInstance()->SetUUID("");
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.player().result().score, 3);
    DataPlayer& saved = savedPlayer(DataPlayerManager::DATA_KIND_NORMAL);
    ASSERT_EQ(saved.m_score.size(), 20u);
    // The 3 has replaced the 21, and the list has not grown past twenty.
    EXPECT_EQ(saved.m_score[19], 3);
    EXPECT_EQ(saved.m_submitKey[19], "");
    // The neighbour above is untouched: place 18 holds 40 - 18 = 22 and still has the key ending
    // in 22.
    EXPECT_EQ(saved.m_submitKey[18], "ke" + std::string(28, '0') + "22");
    m_session.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(PlayScene, TheContinueOfferDependsOnTheTreesCrossed) {
    // A fall when tree missAt is next, with a rewarded promotion loaded after the first crossing.
    struct Case {
        int mode, missAt;
        bool offered;
    } cases[] = {{0, 2, false}, {0, 3, true}, {1, 1, false}, {1, 2, true}, {2, 0, false}, {2, 1, true}};
    // Each mode is tried one tree below its threshold and right on it: the first offer takes 3
    // crossings in mode 0, 2 in mode 1 and 1 in mode 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " miss at " << c.missAt);
        AutoplayOptions options;
        options.mode = c.mode;
        options.missAt = c.missAt;
        // With the offer declined the first fall ends the game, so there is at most one offer to
        // count and the score stays at missAt.
        options.acceptContinue = false;
        AutoplaySession& s = start(options);
        ASSERT_TRUE(s.run());
        EXPECT_EQ(s.player().counters().offers, c.offered ? 1 : 0);
        EXPECT_EQ(s.player().result().score, c.missAt);  // declined or not offered: the game ends there
        m_session.reset();
    }
}

TEST_F(PlayScene, AnAcceptedContinueClimbsBackAndKeepsScoreAndTree) {
    AutoplayOptions options;
    options.missAt = 7;
    options.acceptContinue = true;
    AutoplaySession& s = start(options);
    ASSERT_TRUE(until([&] { return state() == 29; }));
    EXPECT_EQ(play()->getScore(), 7);
    // Trees are counted from 0, so after seven crossings entry 7 is the next one. Its place is
    // noted before the continue to show afterwards that the course was not drawn again.
    const float nextX = play()->getCourseEntry(7).x;

    bool videoShown = false;
    ASSERT_TRUE(until([&] {
        // State 33 is passed on the way to 37, so it is noted frame by frame and checked once 37
        // is reached.
        videoShown = videoShown || state() == 33;
        return state() == 37;
    }));
    EXPECT_TRUE(videoShown);
    ASSERT_TRUE(until([&] { return state() == 9; }));
    EXPECT_EQ(play()->getScore(), 7);
    EXPECT_EQ(play()->getCourseEntry(7).x, nextX);
    EXPECT_EQ(play()->getContinueCountdown(), 4);  // the next offer needs four more trees
    const engine::Node* player = play()->getChildByTag(PlayLayer::TAG_PLAYER);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->getPosition(), engine::Vec2(10.0f, 188.0f));

    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.player().counters().offers, 1);
    EXPECT_EQ(s.player().counters().continues, 1);
    // The planned miss happens only once: after the continue the player crosses the remaining 43
    // trees, which gives 50 with a single offer.
    EXPECT_EQ(s.player().result().score, 50);
}

TEST_F(PlayScene, ADeclinedContinueEndsTheGame) {
    AutoplayOptions options;
    options.missAt = 7;
    options.acceptContinue = false;
    AutoplaySession& s = start(options);
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.player().counters().offers, 1);
    EXPECT_EQ(s.player().counters().continues, 0);
    EXPECT_EQ(s.player().result().score, 7);
    EXPECT_EQ(savedPlayer(0).m_score[0], 7);
    EXPECT_GE(s.runner().audio().countEffect("Sound/gameover.wav"), 1);
    EXPECT_EQ(s.runner().audio().countEffect("Sound/continue.mp3"), 1);
}

TEST_F(PlayScene, PausingDuringTheWalkFreezesItAndResumesItWhereItWas) {
    AutoplayOptions options;
    options.pauseAt = 3;
    options.pauseSeconds = 2.0f;
    AutoplaySession& s = start(options);
    ASSERT_TRUE(until([&] { return play() && play()->IsPauseGame(); }));
    EXPECT_EQ(play()->getScore(), 3);
    const engine::Node* player = play()->getChildByTag(PlayLayer::TAG_PLAYER);
    const float pausedX = player->getPositionX();
    // The walk ends 4 units before the tip. A stick of length 100 starts at x = 21 and reaches
    // 121, and the walk on it ends at 117.
    const float walkTo = play()->getStickLength() + 17.0f;
    EXPECT_LT(pausedX, walkTo);  // paused on the way
    EXPECT_TRUE(s.runner().audio().effectsPaused());
    EXPECT_TRUE(play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER)->isVisible());

    // The pause lasts 2 seconds, 120 frames, so after these 60 the game must still be paused.
    s.runner().runFrames(kFramesPerSecond);  // a second of pause: nothing moves
    EXPECT_TRUE(play()->IsPauseGame());
    EXPECT_EQ(player->getPositionX(), pausedX);

    ASSERT_TRUE(until([&] { return !play()->IsPauseGame(); }));
    EXPECT_EQ(state(), 19);  // back in the walk
    EXPECT_FALSE(s.runner().audio().effectsPaused());
    EXPECT_FALSE(play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER)->isVisible());
    s.runner().runFrames(1);
    EXPECT_GT(player->getPositionX(), pausedX);  // on from where it stopped
    ASSERT_TRUE(until([&] { return state() != 19; }));
    // The walk ends on its target and not beyond it, so the time spent paused was not added to the
    // movement.
    EXPECT_FLOAT_EQ(player->getPositionX(), walkTo);
    ASSERT_TRUE(until([&] { return play()->getScore() == 4; }));
    EXPECT_EQ(s.player().counters().pauses, 1);
}

TEST_F(PlayScene, RetryFromThePauseMenuSavesNothingAndBuildsANewCourse) {
    AutoplayOptions options;
    options.pauseAt = 5;
    options.pauseSeconds = 1000.0f;  // the test presses the menu itself
    AutoplaySession& s = start(options);
    ASSERT_TRUE(until([&] { return play() && play()->IsPauseGame(); }));
    ASSERT_EQ(play()->getScore(), 5);  // a new best in this game
    // Copies, not references: the retry draws the course again, and the old places are needed for
    // the comparison.
    PlayCourse::_tPlayCourseData before[PlayCourse::kTreeCount];
    for (int i = 0; i < PlayCourse::kTreeCount; ++i) before[i] = play()->getCourseEntry(i);

    auto* pause = static_cast<PauseLayer*>(play()->getChildByTag(PlayLayer::TAG_PAUSE_LAYER));
    engine::Node* retry = pause->getChildByTag(PauseLayer::TAG_RETRY);
    // The button's position is relative to the pause layer, while a touch is given in world
    // coordinates.
    s.runner().tap(pause->convertToWorldSpace(retry->getPosition()));
    ASSERT_TRUE(until([&] { return state() == 9; }, 5.0f));
    EXPECT_EQ(play()->getScore(), 0);
    EXPECT_FALSE(play()->IsPauseGame());

    // Nothing saved: no record file, and the list re-read at the restart still holds zeros.
    EXPECT_FALSE(fileExists("PlayLayer_0"));
    EXPECT_FALSE(fileExists("RankingData_0"));
    EXPECT_EQ(play()->getBest(), 0);

    // Same kinds and fixed places, new random places.
    int redrawn = 0, ranged = 0;
    for (int i = 0; i < PlayCourse::kTreeCount; ++i) {
        const auto& after = play()->getCourseEntry(i);
        EXPECT_EQ(after.kind, before[i].kind) << i;
        const auto& row = CourseTables::Normal()[i];
        // A span of zero means a fixed place, which must come out exactly equal; any other row is
        // drawn at random.
        if (row.span == 0.0f) {
            EXPECT_EQ(after.x, before[i].x) << i;
        } else {
            ++ranged;
            redrawn += after.x != before[i].x;
        }
    }
    // Every ranged tree has to have moved; a single one that kept its old x fails the check.
    EXPECT_EQ(redrawn, ranged);
}

TEST_F(PlayScene, TheFirstGameOnAFreshInstall) {
    struct Case {
        int missAt, score;
        // A new record must beat the old best, not equal it: on a fresh install 0 against 0 is
        // none, while 1 is.
        bool newRecord;
    } cases[] = {{0, 0, false}, {1, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missAt);
        AutoplayOptions options;
        options.missAt = c.missAt;
        AutoplaySession& s = start(options);
        bool newRecordBanner = false, oldRankLabel = false;
        // The result layer and its groups come and go while the game runs on, so each frame is
        // looked at, and the null checks cover the frames before they exist.
        ASSERT_TRUE(until([&] {
            if (PlayLayer* p = play()) {
                if (auto* r = static_cast<ResultLayer*>(p->getChildByTag(PlayLayer::TAG_RESULT_LAYER))) {
                    newRecordBanner = newRecordBanner || r->getChildByTag(ResultLayer::TAG_NEWRECORD_GROUP) != nullptr;
                    if (engine::Node* rankUp = r->getChildByTag(ResultLayer::TAG_RANKUP_GROUP))
                        oldRankLabel = oldRankLabel || rankUp->getChildByTag(ResultLayer::TAG_OLD_RANK) != nullptr;
                }
            }
            return s.player().isFinished();
        }));
        EXPECT_FALSE(oldRankLabel);  // no rank known yet: no old rank to show
        EXPECT_EQ(s.player().result().score, c.score);
        EXPECT_EQ(s.player().result().newRecord, c.newRecord);
        EXPECT_EQ(newRecordBanner, c.newRecord);
        // Only a new best marks the ranking for submission (and so writes its record).
        EXPECT_EQ(fileExists("RankingData_0"), c.newRecord);
        // The record is written even for a score of 0; unlike the ranking file it does not depend
        // on a new best.
        EXPECT_TRUE(fileExists("PlayLayer_0"));
        m_session.reset();
    }
}

TEST_F(PlayScene, EveryCrossingAboveTheBestStartsTheCelebrationAgain) {
    AutoplayOptions options;
    options.missAt = 9;
    AutoplaySession& s = start(options);
    int appearances = 0;
    const engine::Node* last = nullptr;
    ASSERT_TRUE(until([&] {
        if (PlayLayer* p = play()) {
            const engine::Node* squirrel = p->getChildByTag(PlayLayer::TAG_NEWRECORD_SQUIRREL);
            // A celebration is counted when the node differs from the one of the frame before, so
            // a squirrel that stays on screen counts once and a replaced one counts again. The old
            // pointer is only compared, never followed, as its node may be gone.
            if (squirrel && squirrel != last) ++appearances;
            last = squirrel;
        }
        return s.player().isFinished();
    }));
    EXPECT_EQ(appearances, 9);  // best 0: crossings 1 ... 9 each beat it
    EXPECT_EQ(s.runner().audio().countEffect("Sound/next.wav"), 9);
}

}  // namespace
