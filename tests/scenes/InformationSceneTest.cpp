// The information scene: which rank changes are news, one page per ranking with
// news, and the acknowledgement that stores the announced rank. The ranks come
// from our ranking service on loopback after a real submission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonGlobal.h"
#include "DB_Player.h"
#include "DataRankingManager.h"
#include "InformationScene.h"
#include "RankingScene.h"
#include "RankingScreensFixture.h"
#include "TitleScene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapText.h"

using namespace engine;

namespace {

const auto kNormal = DataRankingManager::KIND_NORMAL;

class InformationSceneTest : public RankingScreensFixture {
protected:
    static void Announced(DataRankingManager::Kind kind, int64_t rank, int64_t score) {
        DataRanking& r = DataRankingManager::getInstance()->getData(kind);
        r.m_rank = rank;
        r.m_rankScore = score;
        DataRankingManager::getInstance()->Save(kind);
    }
    static int64_t LastAnnounced(DataRankingManager::Kind kind) {
        DataRankingManager::getInstance()->Reload();  // as saved
        return DataRankingManager::getInstance()->getData(kind).m_rank;
    }
    std::string Number(InformationScene* s, int tag) {
        auto* label = s->getChildByTag<BitmapText>(tag);
        return label ? label->getString() : "";
    }
    std::string LastEffect() {
        const auto& played = runner().audio().effects();
        return played.empty() ? "" : played.back().file;
    }
    bool Shown(InformationScene* s, int tag) {
        const Node* n = s->getChildByTag(tag);
        return n && n->isVisible();
    }
};

TEST_F(InformationSceneTest, WhatIsNews) {
    struct Case {
        const char* what;
        int64_t last;  // last announced, -1 none
        long rank;     // now
        bool all;      // from the logo scene
        bool news;
        int64_t stored;  // last announced afterwards
    };
    const std::vector<Case> cases = {
        {"first rank ever: recorded, not announced", -1, 30, true, false, 30},
        {"improved, from the title", 150, 120, false, true, 150},
        {"improved, from the logo", 150, 120, true, true, 150},
        {"worse, from the logo", 120, 150, true, true, 120},
        {"worse, from the title: recorded silently", 120, 150, false, false, 150},
        {"equal: never news", 120, 120, true, false, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Announced(kNormal, c.last, 0);
        DB_Player::getInstance()->SetPlayerRanking(c.rank, 77, kNormal);
        EXPECT_EQ(InformationScene::isExistInformation(c.all, kNormal), c.news);
        EXPECT_EQ(LastAnnounced(kNormal), c.stored);
    }
    // A ranking the service sent no rank for has no news and keeps its record.
    Announced(DataRankingManager::KIND_HARD, 5, 9);
    EXPECT_FALSE(InformationScene::isExistInformation(true, DataRankingManager::KIND_HARD));
    EXPECT_EQ(LastAnnounced(DataRankingManager::KIND_HARD), 5);
}

TEST_F(InformationSceneTest, ARankImprovementAfterASubmitShowsOnePageAcknowledgedOnce) {
    StartService(150);
    NewPlayer("自分", 25);  // rank 76
    Announced(kNormal, 120, 10);
    CommonGlobal::getInstance()->m_info_return_title = 0;  // from the title's ranking button
    ASSERT_TRUE(InformationScene::IsExistInformation(false));
    Run(InformationScene::scene());
    InformationScene* s = Running<InformationScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getPageCount(), 1);
    EXPECT_TRUE(s->getPage(0).improved);
    EXPECT_EQ(s->getPage(0).rank, 76);
    EXPECT_EQ(s->getPage(0).score, 25);
    EXPECT_EQ(Number(s, InformationScene::TAG_UPPER), "76");
    EXPECT_EQ(Number(s, InformationScene::TAG_LOWER), "120");
    EXPECT_TRUE(Shown(s, InformationScene::TAG_PANEL));
    EXPECT_TRUE(Shown(s, InformationScene::TAG_STAR_LEFT));
    EXPECT_TRUE(Shown(s, InformationScene::TAG_STAR_RIGHT));
    EXPECT_FALSE(s->getChildByTag(InformationScene::TAG_STAR_LEFT)->isPaused());
    EXPECT_LT(s->getChildByTag(InformationScene::TAG_STAR_LEFT)->getScaleX(), 0.0f) << "mirrored";
    // Nothing is stored before the press.
    EXPECT_EQ(LastAnnounced(kNormal), 120);
    runner().runFrames(1);
    EXPECT_EQ(LastEffect(), "Sound/clear.mp3");
    // Five squirrels, dancing: they rise 80 units and bob.
    for (int i = 0; i < 5; ++i) ASSERT_NE(s->getChildByTag(InformationScene::TAG_SQUIRREL + i), nullptr) << i;
    Press(s->getChildByTag(InformationScene::TAG_NEXT));
    EXPECT_EQ(LastAnnounced(kNormal), 76);
    EXPECT_EQ(DataRankingManager::getInstance()->getData(kNormal).m_rankScore, 25);
    EXPECT_EQ(LastEffect(), "Sound/hit.wav");
    // From the title it goes on to the ranking screen; the news is told once.
    EXPECT_TRUE(Until([&] { return Running<RankingScene>() != nullptr; }));
    EXPECT_FALSE(InformationScene::IsExistInformation(false));
    EXPECT_FALSE(InformationScene::IsExistInformation(true));
}

TEST_F(InformationSceneTest, TheBackKeyOnAPageOnlyAsksToQuit) {
    for (int k = 0; k < 2; ++k) {
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        Announced(kind, 120, 0);
        DB_Player::getInstance()->SetPlayerRanking(90, 5, kind);
    }
    CommonGlobal::getInstance()->m_info_return_title = 1;
    Run(InformationScene::scene());
    InformationScene* s = Running<InformationScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getPageCount(), 2);
    ASSERT_TRUE(Until([&] { return s->getPhase() == 1; })) << "waiting for the next button";
    BackKeyOnlyAsksToQuit([&] { return s->getCurrentPage() * 100 + s->getPhase(); });
    // Nothing was acknowledged: the next button still goes to the second page.
    EXPECT_EQ(LastAnnounced(kNormal), 120);
    Press(s->getChildByTag(InformationScene::TAG_NEXT));
    EXPECT_TRUE(Until([&] { return s->getCurrentPage() == 1; }));
}

TEST_F(InformationSceneTest, AFallFromTheLogoIsAnnouncedAndLeadsToTheTitle) {
    for (int k = 0; k < 4; ++k) {
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        Announced(kind, 120, 0);
        DB_Player::getInstance()->SetPlayerRanking(k == 1 ? 90 : 150, 5, kind);  // hard got better
    }
    CommonGlobal::getInstance()->m_info_return_title = 1;
    Run(InformationScene::scene());
    InformationScene* s = Running<InformationScene>();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->getPageCount(), 4);
    const std::vector<bool> improved = {false, true, false, false};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s->getPage(p).kind, p);
        EXPECT_EQ(s->getPage(p).improved, improved[p]);
    }
    // The first page: a fall, old rank on top, no stars, sad squirrels, the fall sound.
    EXPECT_EQ(Number(s, InformationScene::TAG_UPPER), "120");
    EXPECT_EQ(Number(s, InformationScene::TAG_LOWER), "150");
    EXPECT_FALSE(Shown(s, InformationScene::TAG_STAR_LEFT));
    // A press before the page's sound has started (it is delivered before the first
    // frame's step) does nothing.
    ASSERT_EQ(s->getPhase(), 0);
    Press(s->getChildByTag(InformationScene::TAG_NEXT));
    EXPECT_EQ(s->getCurrentPage(), 0);
    EXPECT_EQ(LastEffect(), "Sound/fall.wav");
    int presses = 0;
    while (s->getCurrentPage() < 4 && presses < 8) {
        if (s->getPhase() == 1) {
            Press(s->getChildByTag(InformationScene::TAG_NEXT));
        } else {
            runner().runFrames(1);
        }
        ++presses;
        if (s->getCurrentPage() == 1) {
            EXPECT_TRUE(Shown(s, InformationScene::TAG_STAR_LEFT));
        }
    }
    EXPECT_EQ(s->getCurrentPage(), 4);
    EXPECT_TRUE(Until([&] { return Running<TitleScene>() != nullptr; }));
    EXPECT_EQ(CommonGlobal::getInstance()->m_info_return_title, 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(LastAnnounced(static_cast<DataRankingManager::Kind>(k)), k == 1 ? 90 : 150);
}

TEST_F(InformationSceneTest, WithNoNewsItLeavesOnItsFirstFrameWithoutASound) {
    CommonGlobal::getInstance()->m_info_return_title = 0;
    Run(InformationScene::scene());
    ASSERT_EQ(Running<InformationScene>()->getPageCount(), 0);
    EXPECT_TRUE(Until([&] { return Running<RankingScene>() != nullptr; }, 3.0f));
    EXPECT_TRUE(runner().audio().effects().empty());
}

}  // namespace
