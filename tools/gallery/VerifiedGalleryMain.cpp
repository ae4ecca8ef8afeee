// treeline-verified-gallery OUTDIR [WxH ...]: the ranking screen's lists with the
// verified mark beside the rows whose results the service proved by a replay, through
// the real start-up in an offscreen window at 1920x1080 and at a 390 x 844 phone at 3x
// (1170x2532), or at the sizes given: ranking-top100-WxH, ranking-around-WxH. The
// lists are filled as a recent download leaves them (so no screen asks the service,
// which is not there). Run it with SDL_VIDEODRIVER=offscreen (and SDL_AUDIODRIVER=dummy)
// on a machine without a display.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "GalleryLaunch.h"
#include "RankingScene.h"
#include "TitleScene.h"
#include "WorldRankLayer.h"
#include "engine/scene/SceneRunner.h"

namespace {

const char* const kNames[] = {"ゆうき", "Hana", "たろう", "さくら★", "Ken",
                              "みどり", "そら", "Leaf",   "こはる",  "あおい"};

// The normal ranking's lists: the top 100 (most of the first rows proven, fewer further
// down) and the 100 results around the player's (rank 1234, proven).
void FillLists() {
    const auto kind = DataRankingManager::KIND_NORMAL;
    DB_Ranking* top = DB_Ranking::getInstance();
    DB_MyRanking* around = DB_MyRanking::getInstance();
    top->FreeRanking(kind);
    around->FreeRanking(kind);
    for (int i = 0; i < 100; ++i) {
        // Row 2 has a name of the longest a player may register (8 characters), proven.
        const std::string name = i == 1 ? "もりのなかまたち"
                                        : std::string(kNames[i % 10]) + (i >= 10 ? std::to_string(i / 10) : "");
        const bool provenTop = i < 10 ? i % 4 != 2 : i % 3 == 0;
        top->SetRanking(i, 1 + 3 * (i / 3), 50 - i / 3, name, kind, provenTop);
        const bool own = i == 49;
        around->SetRanking(i, 1234 - 49 + i, 31 + (i < 49 ? 1 : 0), own ? "テスト太郎" : name, kind,
                           own || i % 3 == 1);
    }
    top->SetLoadRanking(true, kind);
    around->SetLoadRanking(true, kind);
    around->SetMyIndex(49, kind);
    DB_Player::getInstance()->SetPlayerRanking(1234, 31, kind);
    DataRankingManager::getInstance()->getData(kind).m_rankingTime = static_cast<int64_t>(std::time(nullptr));
}

bool TitleIdle() {
    TitleScene* title = RunningLayer<TitleScene>();
    return title && title->getState() == 13;
}

void Walk(GalleryShots& g) {
    g.until(TitleIdle);
    DB_Login::getInstance()->SetUUID("gallery-uuid");
    DB_Login::getInstance()->SetPassword("gallery-password");
    DB_Player::getInstance()->SetPlayerName("テスト太郎");
    FillLists();
    engine::SceneRunner::shared().replaceScene(RankingScene::scene());
    g.until([] { return RunningLayer<RankingScene>() != nullptr; });
    RankingScene* screen = RunningLayer<RankingScene>();
    if (!screen) return;
    g.until([&] { return screen->getState() == 2; }, 0.3f);
    auto openList = [&](int button) {
        g.tap(screen->getChildByTag(button));
        g.until([&] { return screen->getWorldRankLayer() && screen->getWorldRankLayer()->isListTouchEnabled(); },
                0.3f);
    };
    auto closeList = [&] {
        g.tap(screen->getWorldRankLayer()->getChildByTag(WorldRankLayer::TAG_BACK));
        g.until([&] { return screen->getState() == 2; });
    };
    openList(RankingScene::TAG_TOP100);
    g.shot("ranking-top100");
    closeList();
    openList(RankingScene::TAG_AROUND);
    g.shot("ranking-around");
    closeList();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-verified-gallery OUTDIR [WxH ...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<std::pair<int, int>> sizes;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (!GalleryShots::ParseSize(argv[i], w, h)) {
            std::fprintf(stderr, "treeline-verified-gallery: not a size: %s\n", argv[i]);
            return 2;
        }
        sizes.emplace_back(w, h);
    }
    if (sizes.empty()) sizes = {{1920, 1080}, {1170, 2532}};
    std::filesystem::create_directories(out);
    bool ok = true;
    for (const auto& [w, h] : sizes) ok = GalleryLaunch::Shoot("treeline-verified-gallery", out, w, h, nullptr, Walk) && ok;
    return ok ? 0 : 1;
}
