// treeline-ranking-gallery OUTDIR [WxH]: draws the ranking, information and registration
// screens in an offscreen window and writes their screenshots as PNG files:
// ranking-kind0..3, ranking-top100, ranking-around, ranking-error,
// information-up, information-down, register-empty, register-typing,
// register-progress. The ranking caches are filled here as a download fills them
// (recent, so no screen asks the service again); the error and progress pictures
// ask a service that is not there. Run it with SDL_VIDEODRIVER=offscreen (and
// SDL_AUDIODRIVER=dummy) on a machine without a display.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "AutoplayOptions.h"
#include "AutoplayServices.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "GalleryShots.h"
#include "InformationScene.h"
#include "RankingScene.h"
#include "RegisterScene.h"
#include "WorldRankLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

using namespace engine;

namespace {

const char* const kNames[] = {"ゆうき", "Hana", "たろう", "さくら★", "Ken",
                              "みどり", "そら", "Leaf",   "こはる",  "あおい"};

// Lists as a download leaves them: the top 100 of each kind, and 100 entries around
// the player (rank 1234 in the normal ranking).
void FillCaches() {
    const long own[4] = {1234, 87, 15, 3021};
    const long best[4] = {31, 24, 12, 27};
    for (int k = 0; k < 4; ++k) {
        const auto kind = static_cast<DataRankingManager::Kind>(k);
        DB_Ranking* top = DB_Ranking::getInstance();
        DB_MyRanking* around = DB_MyRanking::getInstance();
        top->FreeRanking(kind);
        around->FreeRanking(kind);
        const long maxScore = k == 3 ? 100 : 50;
        for (int i = 0; i < 100; ++i) {
            std::string name = std::string(kNames[i % 10]) + (i >= 10 ? std::to_string(i / 10) : "");
            top->SetRanking(i, 1 + 3 * (i / 3), maxScore - i / 3, name, kind);  // equal results share a rank
            around->SetRanking(i, own[k] - 49 + i, best[k] + (i < 49 ? 1 : 0), i == 49 ? "テスト太郎" : name,
                               kind);
        }
        top->SetLoadRanking(true, kind);
        around->SetLoadRanking(true, kind);
        around->SetMyIndex(49, kind);
        DB_Player::getInstance()->SetPlayerRanking(own[k], best[k], kind);
        DataRanking& record = DataRankingManager::getInstance()->getData(kind);
        record.m_rankingTime = static_cast<int64_t>(std::time(nullptr));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: treeline-ranking-gallery OUTDIR [WxH]\n");
        return 2;
    }
    int width = 640, height = 1136;
    if (argc > 2 && !GalleryShots::ParseSize(argv[2], width, height)) {
        std::fprintf(stderr, "treeline-ranking-gallery: the window is WxH, not %s\n", argv[2]);
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string data =
        (std::filesystem::temp_directory_path() / "treeline-ranking-gallery-data").string();
    sdl::Runner runner(GalleryShots::Window(data, width, height));
    if (!GalleryShots::Open(runner, "treeline-ranking-gallery")) return 1;
    GalleryShots::UseGameDesign();
    SceneRunner& sceneRunner = SceneRunner::shared();

    AutoplayOptions net;
    net.rankingUrl = "http://127.0.0.1:1";  // nothing listens: every request fails at once
    AutoplayServices::Register(net);
    DB_Login::getInstance()->SetUUID("gallery-uuid");
    DB_Login::getInstance()->SetPassword("gallery-password");
    DB_Player::getInstance()->SetPlayerName("テスト太郎");
    FillCaches();
    GalleryShots g(runner, out);

    // The ranking screen, one kind after the other.
    sceneRunner.runFirstScene(RankingScene::scene());
    g.until([] { return RunningLayer<RankingScene>() != nullptr; });
    RankingScene* screen = RunningLayer<RankingScene>();
    if (!screen) return 1;
    g.until([&] { return screen->getState() == 2; }, 0.3f);
    const char* kinds[4] = {"ranking-kind0", "ranking-kind1", "ranking-kind2", "ranking-kind3"};
    for (int k = 0; k < 4; ++k) {
        if (k > 0) g.tap(screen->getChildByTag(RankingScene::TAG_NEXT));
        g.wait(0.2f);
        g.shot(kinds[k]);
    }
    g.tap(screen->getChildByTag(RankingScene::TAG_NEXT));  // back to the normal ranking

    // Both lists, scrolled: the top 100 by the wheel, the list around the player to its row.
    auto openList = [&](int button) {
        g.tap(screen->getChildByTag(button));
        g.until(
            [&] { return screen->getWorldRankLayer() && screen->getWorldRankLayer()->isListTouchEnabled(); });
    };
    auto closeList = [&] {
        g.tap(screen->getWorldRankLayer()->getChildByTag(WorldRankLayer::TAG_BACK));
        g.until([&] { return screen->getState() == 2; });
    };
    openList(RankingScene::TAG_TOP100);
    const Vec2 mid = sceneRunner.view().designToPixel(Vec2(160.0f, 220.0f));
    sceneRunner.queueScroll(mid, -6.0f);
    g.wait(0.1f);
    g.shot("ranking-top100");
    closeList();
    openList(RankingScene::TAG_AROUND);
    g.wait(0.3f);
    g.shot("ranking-around");
    closeList();

    // The error state: a stale list, a service that does not answer, nothing cached.
    DB_MyRanking::getInstance()->FreeRanking(DataRankingManager::KIND_NORMAL);
    DB_MyRanking::getInstance()->SetNeedLoadRanking(true, DataRankingManager::KIND_NORMAL);
    g.tap(screen->getChildByTag(RankingScene::TAG_AROUND));
    g.until([&] { return screen->getState() == 8; }, 0.1f);
    g.shot("ranking-error");

    // Rank-change pages: better in the normal ranking, worse in the hard one.
    DataRankingManager* rankings = DataRankingManager::getInstance();
    rankings->getData(DataRankingManager::KIND_NORMAL).m_rank = 2048;
    rankings->getData(DataRankingManager::KIND_HARD).m_rank = 52;
    for (int k = 2; k < 4; ++k) rankings->getData(static_cast<DataRankingManager::Kind>(k)).m_rank = -1;
    CommonGlobal::getInstance()->m_info_return_title = 1;
    sceneRunner.replaceScene(InformationScene::scene());
    g.until([] { return RunningLayer<InformationScene>() != nullptr; });
    InformationScene* info = RunningLayer<InformationScene>();
    if (!info) return 1;
    g.until([&] { return info->getPhase() == 1; }, 0.9f);
    g.shot("information-up");
    g.tap(info->getChildByTag(InformationScene::TAG_NEXT));
    g.until([&] { return info->getPhase() == 1; }, 0.8f);
    g.shot("information-down");

    // Registration: empty, typing with the IME composing, in progress.
    DB_Login::getInstance()->SetPassword("");
    DB_Player::getInstance()->SetPlayerName("");
    sceneRunner.replaceScene(RegisterScene::scene());
    g.until([] { return RunningLayer<RegisterScene>() != nullptr; });
    RegisterScene* reg = RunningLayer<RegisterScene>();
    if (!reg) return 1;
    g.until([&] { return reg->getState() == 2; }, 0.2f);
    g.shot("register-empty");
    g.tap(reg->getEditBox());
    // As a keyboard with an IME sends them: a commit, then a composition still open.
    runner.typeText("テスト");
    runner.composeText("たろう");
    g.wait(0.1f);
    g.shot("register-typing");
    runner.typeText("太郎");
    g.wait(0.1f);
    g.tap(reg->getChildByTag(RegisterScene::TAG_ENTRY));
    g.wait(0.5f);
    g.shot("register-progress");

    sceneRunner.reset();
    AutoplayServices::Unregister();
    std::filesystem::remove_all(data);
    return g.failed() ? 1 : 0;
}
