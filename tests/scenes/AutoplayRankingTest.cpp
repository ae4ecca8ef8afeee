// The autoplay through the menus on a fresh install, against our ranking service
// on loopback: it types the name into the registration screen, plays, and with
// browsing on reads the ranking screen's lists back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "AutoplaySession.h"
#include "DB_Player.h"
#include "RankingPilot.h"
#include "RankingServiceProcess.h"

namespace {

TEST(AutoplayRanking, ANewPlayerRegistersAJapaneseNameAndFindsThemselvesInTheWorldRanking) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(service.IsRunning());
    AutoplayOptions options;
    options.headless = true;
    options.direct = false;  // through the menus, as --play-mode does
    options.rankingUrl = service.BaseUrl();
    options.name = "テスト太郎";
    options.browseRanking = true;
    AutoplaySession session(options);
    ASSERT_TRUE(session.run());
    RankingPilot* pilot = session.rankingPilot();
    ASSERT_NE(pilot, nullptr);
    EXPECT_TRUE(pilot->registered());
    EXPECT_TRUE(pilot->done());
    EXPECT_EQ(session.player().resultLine(), "result: mode=0 score=50 best=50 new_record=1 saved=1");
    std::string name;
    ASSERT_TRUE(DB_Player::getInstance()->GetPlayerName(name));
    EXPECT_EQ(name, "テスト太郎");

    // Both lists of the four kinds (each has the player's record after the registration).
    const std::vector<std::string>& lines = pilot->lines();
    ASSERT_EQ(lines.size(), 8u);
    const std::regex shape("ranking: kind=([0-3]) list=(top|around) rows=([0-9]+) first=(.*)");
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, shape));
        EXPECT_EQ(m[1].str(), std::to_string(i / 2));
        EXPECT_EQ(m[2].str(), i % 2 == 0 ? "top" : "around");
        EXPECT_EQ(m[3].str(), "1");
    }
    EXPECT_EQ(lines[0], "ranking: kind=0 list=top rows=1 first=1:テスト太郎:50");
    EXPECT_EQ(lines[1], "ranking: kind=0 list=around rows=1 first=1:テスト太郎:50");
}

}  // namespace
