// Whole challenge matches, headless, with real save files in a fresh directory:
// the autoplay player goes through the announcement and the match; the challenge
// result decides, counts the stars and saves the points, which a new session (a
// restart) reads back from the saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnnounceLocalScene.h"
#include "AutoplaySession.h"
#include "ChallangePlayLayer.h"
#include "ChallangeResultLayer.h"
#include "CommonGlobal.h"
#include "DataPlayerManager.h"
#include "GameScene.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Desktop.h"
#include "SaveDirTest.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/Services.h"
#include "engine/text/SystemText.h"

namespace {

constexpr int kFramesPerSecond = 60;

class ChallengeEndToEnd : public SaveDirTest {
protected:
    ChallengeEndToEnd() : SaveDirTest("challenge") {}

    // The challenge points as the save file holds them, read by a fresh start of the
    // records (as after a restart of the game).
    int savedPoints() {
        m_session.reset();
        AutoplayOptions options;
        options.offline = true;
        options.dataDir = m_dir;
        m_session = std::make_unique<AutoplaySession>(options);  // the normal mode: no announcement drawn
        return DataPlayerManager::getInstance()
            ->getData(DataPlayerManager::DATA_KIND_CHALLENGE)
            .m_challengePoint;
    }
    void storePoints(int points) {
        savedPoints();
        DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_CHALLENGE).m_challengePoint =
            points;
        DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_CHALLENGE);
        m_session.reset();
    }
    // A challenge session on the saved records; the autoplay player starts the match.
    AutoplaySession& startMatch(uint32_t seed, int missAt) {
        m_session.reset();
        AutoplayOptions options;
        options.headless = true;
        options.offline = true;
        options.mode = GameScene::GAME_SCENE_MODE_CHALLANGE;
        options.dataDir = m_dir;
        options.seed = seed;
        options.missAt = missAt;
        m_session = std::make_unique<AutoplaySession>(options);
        return *m_session;
    }
    bool until(const std::function<bool()>& pred, float seconds = 300.0f) {
        return m_session->runUntil(pred, static_cast<int>(seconds * kFramesPerSecond));
    }
    ChallangePlayLayer* play() { return dynamic_cast<ChallangePlayLayer*>(GameScene::RunningPlayLayer()); }
    ChallangeResultLayer* result() { return play() ? play()->getResultLayer() : nullptr; }
    void tapChild(engine::Node* parent, int tag) {
        ASSERT_NE(parent, nullptr);
        engine::Node* node = parent->getChildByTag(tag);
        ASSERT_NE(node, nullptr) << tag;
        m_session->runner().tap(parent->convertToWorldSpace(node->getPosition()));
    }
};

// The seeds below fix the opponent drawn for the stored points (and the course);
// the opponent's score is checked first, so that a change of the draw shows as such.
struct Match {
    const char* what;
    int points;  // challenge points before the match
    uint32_t seed;
    int opponent;  // the opponent's score the seed draws
    int missAt;    // the player falls at this tree (-1: crosses all 50)
    const char* outcome;
    int after;                          // the points the rules give after the match
    std::vector<std::string> classUps;  // the classes announced, in order
};

const Match kMatches[] = {
    {"win by 6 from 0: 2 * 6 + 8 = 20, two classes",
     0,
     2,
     4,
     10,
     "win",
     20,
     {"ビギナー９級", "ビギナー８級"}},
    {"win by 2 inside a class: 2 * 2 = 4", 100, 1, 1, 3, "win", 104, {}},
    {"win by 12: 2 * 12 + 15 = 39, three classes",
     100,
     28,
     8,
     20,
     "win",
     139,
     {"ブロンズ９級", "ブロンズ８級", "ブロンズ７級"}},
    {"win by 25 at 495: onto the first named class only", 495, 17, 5, 30, "win", 500, {"ルビー"}},
    {"win at the top class: nothing to add", 580, 11, 35, -1, "win", 580, {}},
    {"loss: no points lost", 100, 28, 8, 3, "loss", 100, {}},
    {"draw: no points either", 100, 28, 8, 8, "draw", 100, {}},
};

TEST_F(ChallengeEndToEnd, EachOutcomeChangesThePointsAsTheRulesSayAndTheyAreSaved) {
    for (const Match& m : kMatches) {
        SCOPED_TRACE(m.what);
        storePoints(m.points);
        AutoplaySession& s = startMatch(m.seed, m.missAt);
        ASSERT_TRUE(until([&] { return play() != nullptr; }));
        ASSERT_EQ(play()->getOpponentScore(), m.opponent) << "the draw of this seed changed";
        EXPECT_EQ(play()->getMatch().m_playerPoint, m.points);
        // The sounds from here on are the result screen's (a crossing also plays next.wav).
        ASSERT_TRUE(until([&] { return result() != nullptr; }));
        const size_t soundsBefore = s.runner().audio().effects().size();
        ASSERT_TRUE(s.run());

        ChallangeResultLayer* r = result();
        ASSERT_NE(r, nullptr);
        const int score = m.missAt < 0 ? 50 : m.missAt;
        char line[160];
        std::snprintf(line, sizeof line,
                      "result: mode=13 score=%d best=%d new_record=0 opponent=%d outcome=%s points=%d saved=1", score,
                      score, m.opponent, m.outcome, m.after);
        EXPECT_EQ(s.resultLine(), line);
        EXPECT_EQ(r->getClassUps(), m.classUps);
        // The star count: one star (and one star sound) per point, the counter down to 0.
        const int gained = m.after - m.points;
        EXPECT_EQ(r->getGained(), gained);
        EXPECT_EQ(s.runner().audio().countEffect("Sound/star.wav"), gained);
        EXPECT_EQ(r->getPointsToAdd(), 0);
        EXPECT_EQ(r->getShownPoints(), m.after);
        // One class-up sound per class reached, none else on the result screen.
        const auto& sounds = s.runner().audio().effects();
        ASSERT_GE(sounds.size(), soundsBefore);
        const auto classUpSounds =
            std::count_if(sounds.begin() + static_cast<std::ptrdiff_t>(soundsBefore), sounds.end(),
                          [](const auto& e) { return e.file == "Sound/next.wav"; });
        EXPECT_EQ(classUpSounds, static_cast<std::ptrdiff_t>(m.classUps.size()));
        // Both buttons offered; the next button only on a win that adds points.
        EXPECT_TRUE(r->getChildByTag(ChallangeResultLayer::TAG_TITLE_BUTTON)->isVisible());
        EXPECT_TRUE(r->getChildByTag(ChallangeResultLayer::TAG_RETRY_BUTTON)->isVisible());
        EXPECT_FALSE(r->getChildByTag(ChallangeResultLayer::TAG_NEXT_BUTTON)->isVisible());
        EXPECT_EQ(r->getState(), gained > 0 ? 12 : 2);

        // A restart reads the points back from the saved record.
        EXPECT_EQ(savedPoints(), m.after);
    }
}

TEST_F(ChallengeEndToEnd, TheClassOfThePointsReadBackShowsOnTheNextAnnouncement) {
    storePoints(0);
    AutoplaySession& s = startMatch(2, 10);  // a win from 0 to 20 points
    ASSERT_TRUE(s.run());
    m_session.reset();
    startMatch(2, 10);
    AnnounceLocalScene* announce = AnnounceLocalScene::m_g_AnnounceSceneInstance;
    ASSERT_NE(announce, nullptr);
    ASSERT_TRUE(until([&] { return announce->getAnnounceLayer()->getState() >= 1; }));
    AnnounceLocalLayer* layer = announce->getAnnounceLayer();
    EXPECT_EQ(layer->getRecord().m_playerPoint, 20);
    engine::Node* card = layer->getChildByTag(AnnounceLocalLayer::TAG_PLAYER_CARD);
    ASSERT_NE(card, nullptr);
    auto* label =
        dynamic_cast<engine::SystemText*>(card->getChildByTag(AnnounceLocalLayer::TAG_PLAYER_CLASS));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "ビギナー８級");
}

// A win whose points cannot be written (every write refused, as by a full disk): the
// result says so, the result line ends in saved=0, and the record keeps the points before.
TEST_F(ChallengeEndToEnd, AWinThatCannotBeSavedIsToldAndThePointsBeforeStay) {
    storePoints(0);
    AutoplaySession& s = startMatch(7, 10);  // a win from 0 to 20 points
    engine::services().files->setFaultHook([](const char* step, const std::string&) {
        return std::string(step) != "write";
    });
    const bool ran = s.run();
    engine::services().files->setFaultHook(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_NE(s.resultLine().find("outcome=win"), std::string::npos) << s.resultLine();
    EXPECT_EQ(s.resultLine().substr(s.resultLine().size() - 8), " saved=0");
    ChallangeResultLayer* r = result();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isSaved());
    EXPECT_NE(r->getChildByTag(ChallangeResultLayer::TAG_SAVE_FAILED), nullptr);
    EXPECT_EQ(savedPoints(), 0);
}

TEST_F(ChallengeEndToEnd, DamagedStoredPointsAreReadClampedIntoTheTables) {
    struct Case {
        int stored, read;
    } cases[] = {{-40, 0}, {100000, 580}};
    for (const Case& c : cases) {
        storePoints(c.stored);
        startMatch(3, 0);  // a loss at the first tree
        ASSERT_TRUE(until([&] { return play() != nullptr; }));
        EXPECT_EQ(play()->getMatch().m_playerPoint, c.read) << c.stored;
        EXPECT_GE(play()->getMatch().m_opponentPoint, 0) << c.stored;
        EXPECT_LE(play()->getMatch().m_opponentPoint, c.read + 9) << c.stored;
        ASSERT_TRUE(m_session->run());
        EXPECT_EQ(result()->getOutcome(), ChallangeResultLayer::OUTCOME_LOSS);
    }
}

TEST_F(ChallengeEndToEnd, EverySecondRetryShowsTheInterstitialTheFirstDoesNot) {
    storePoints(100);
    AutoplaySession& s = startMatch(1, 3);  // a win by 2 (see above)
    // The desktop's interstitial, held here so that the test can close it like the player.
    auto* ad = new InterstitialInterface_Desktop();
    InterstitialDispatcher::getInstance()->SetInterface(ad);
    CommonGlobal::getInstance()->m_interstitial_count = 0;

    for (int retry = 1; retry <= 2; ++retry) {
        SCOPED_TRACE(retry);
        ASSERT_TRUE(s.run());
        ASSERT_TRUE(until([&] { return InterstitialDispatcher::getInstance()->IsLoaded(); }, 2.0f));
        ChallangeResultLayer* r = result();
        ASSERT_NE(r, nullptr);
        tapChild(r, ChallangeResultLayer::TAG_RETRY_BUTTON);
        if (retry == 1) {
            EXPECT_EQ(r->getState(), 17) << "straight on to the next match";
            EXPECT_FALSE(ad->Promotion().IsShowing());
            EXPECT_EQ(CommonGlobal::getInstance()->m_interstitial_count, 1);
        } else {
            EXPECT_EQ(r->getState(), 16) << "waiting for the interstitial";
            EXPECT_TRUE(ad->Promotion().IsShowing());
            EXPECT_EQ(CommonGlobal::getInstance()->m_interstitial_count, 0);
            s.runner().runFrames(30);
            EXPECT_EQ(r->getState(), 16) << "the match waits while the ad shows";
            ad->Promotion().Close();
            s.runner().runFrames(1);
            EXPECT_EQ(r->getState(), 17);
        }
        // The retry asks for the next match: the game scene leaves for a new announcement.
        ASSERT_TRUE(until([&] { return AnnounceLocalScene::m_g_AnnounceSceneInstance != nullptr; }, 5.0f));
        EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 0) << "the request was taken";
        s.challengePlayer().playOn();
    }
    ASSERT_TRUE(s.run());
    EXPECT_EQ(s.challengePlayer().matches(), 3);
}

TEST_F(ChallengeEndToEnd, TheTitleButtonLeavesWithoutANextMatch) {
    storePoints(100);
    AutoplaySession& s = startMatch(28, 3);  // a loss
    ASSERT_TRUE(s.run());
    ChallangeResultLayer* r = result();
    ASSERT_NE(r, nullptr);
    tapChild(r, ChallangeResultLayer::TAG_TITLE_BUTTON);
    ASSERT_TRUE(until([&] { return play() && play()->IsFinishGame(); }, 2.0f));
    EXPECT_EQ(CommonGlobal::getInstance()->m_next_match, 0);
    s.runner().runFrames(120);
    EXPECT_EQ(AnnounceLocalScene::m_g_AnnounceSceneInstance, nullptr);
}

}  // namespace
