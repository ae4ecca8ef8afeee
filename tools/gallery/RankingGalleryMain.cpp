// treeline-ranking-gallery OUTDIR: draws the ranking, information and registration
// screens in an offscreen window and writes their screenshots as PNG files:
// ranking-kind0..3, ranking-top100, ranking-around, ranking-error,
// information-up, information-down, register-empty, register-typing,
// register-progress. The ranking caches are filled here as a download fills them
// (recent, so no screen asks the service again); the error and progress pictures
// ask a service that is not there. Run it with SDL_VIDEODRIVER=offscreen (and
// SDL_AUDIODRIVER=dummy) on a machine without a display.
#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "AutoplayOptions.h"
#include "AutoplayServices.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_MyRanking.h"
#include "DB_Player.h"
#include "DB_Ranking.h"
#include "DataRankingManager.h"
#include "InformationScene.h"
#include "RankingScene.h"
#include "RegisterScene.h"
#include "WorldRankLayer.h"
#include "engine/scene/SceneRunner.h"
#include "engine/sdl/Runner.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class T>
T* Running() {
    Scene* scene = SceneRunner::shared().getRunningScene();
    if (!scene || SceneRunner::shared().isInTransition()) return nullptr;
    for (const auto& child : scene->getChildren())
        if (T* layer = dynamic_cast<T*>(child.get())) return layer;
    return nullptr;
}

class Gallery {
public:
    Gallery(sdl::Runner& runner, std::string dir) : m_runner(runner), m_dir(std::move(dir)) {}

    bool until(const std::function<bool()>& pred, float extra = 0.0f, float seconds = 30.0f) {
        for (int i = 0; !pred(); ++i) {
            if (i > seconds * 60.0f) return false;
            m_runner.frame(kFrame);
        }
        frames(extra);
        return true;
    }
    void frames(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) m_runner.frame(kFrame);
    }
    void tap(const Node* node) {
        if (!node) return;
        const Node* parent = node->getParent();
        const Vec2 at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        const Vec2 px = SceneRunner::shared().view().designToPixel(at);
        SceneRunner::shared().queueTouches(Touch::Phase::Began, {{1, px.x, px.y}});
        m_runner.frame(kFrame);
        SceneRunner::shared().queueTouches(Touch::Phase::Ended, {{1, px.x, px.y}});
        m_runner.frame(kFrame);
    }
    void shot(const char* name) {
        const std::string path = m_dir + "/" + name + ".png";
        const bool ok = m_runner.screenshot(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        m_failed = m_failed || !ok;
    }
    bool failed() const { return m_failed; }

private:
    sdl::Runner& m_runner;
    std::string m_dir;
    bool m_failed = false;
};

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
        std::fprintf(stderr, "usage: treeline-ranking-gallery OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::string data =
        (std::filesystem::temp_directory_path() / "treeline-ranking-gallery-data").string();
    std::filesystem::remove_all(data);

    sdl::RunnerOptions options;
    options.windowWidth = 640;
    options.windowHeight = 1136;
    options.vsync = false;
    options.assetRoot = TREELINE_AUTOPLAY_ASSET_DIR;
    options.dataDir = data;
    sdl::Runner runner(options);
    if (!runner.open()) {
        std::fprintf(stderr, "treeline-ranking-gallery: no window\n");
        return 1;
    }
    SceneRunner& sceneRunner = SceneRunner::shared();
    sceneRunner.view().setDesignResolutionSize(320.0f, 568.0f, View::ResolutionPolicy::ShowAll);
    sceneRunner.setContentScaleFactor(2.0f);

    AutoplayOptions net;
    net.rankingUrl = "http://127.0.0.1:1";  // nothing listens: every request fails at once
    AutoplayServices::Register(net);
    DB_Login::getInstance()->SetUUID("gallery-uuid");
    DB_Login::getInstance()->SetPassword("gallery-password");
    DB_Player::getInstance()->SetPlayerName("テスト太郎");
    FillCaches();
    Gallery g(runner, out);

    // The ranking screen, one kind after the other.
    sceneRunner.runFirstScene(RankingScene::scene());
    RankingScene* screen = Running<RankingScene>();
    g.until([&] { return screen->getState() == 2; }, 0.3f);
    const char* kinds[4] = {"ranking-kind0", "ranking-kind1", "ranking-kind2", "ranking-kind3"};
    for (int k = 0; k < 4; ++k) {
        if (k > 0) g.tap(screen->getChildByTag(RankingScene::TAG_NEXT));
        g.frames(0.2f);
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
    g.frames(0.1f);
    g.shot("ranking-top100");
    closeList();
    openList(RankingScene::TAG_AROUND);
    g.frames(0.3f);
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
    g.until([] { return Running<InformationScene>() != nullptr; });
    InformationScene* info = Running<InformationScene>();
    g.until([&] { return info->getPhase() == 1; }, 0.9f);
    g.shot("information-up");
    g.tap(info->getChildByTag(InformationScene::TAG_NEXT));
    g.until([&] { return info->getPhase() == 1; }, 0.8f);
    g.shot("information-down");

    // Registration: empty, typing with the IME composing, in progress.
    DB_Login::getInstance()->SetPassword("");
    DB_Player::getInstance()->SetPlayerName("");
    sceneRunner.replaceScene(RegisterScene::scene());
    g.until([] { return Running<RegisterScene>() != nullptr; });
    RegisterScene* reg = Running<RegisterScene>();
    g.until([&] { return reg->getState() == 2; }, 0.2f);
    g.shot("register-empty");
    g.tap(reg->getEditBox());
    // As a keyboard with an IME sends them: a commit, then a composition still open.
    auto push = [](Uint32 type, const char* text) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        } else {
            SDL_strlcpy(e.edit.text, text, sizeof e.edit.text);
        }
        SDL_PushEvent(&e);
    };
    push(SDL_TEXTINPUT, "テスト");
    push(SDL_TEXTEDITING, "たろう");
    g.frames(0.1f);
    g.shot("register-typing");
    push(SDL_TEXTINPUT, "太郎");
    g.frames(0.1f);
    g.tap(reg->getChildByTag(RegisterScene::TAG_ENTRY));
    g.frames(0.5f);
    g.shot("register-progress");

    sceneRunner.reset();
    AutoplayServices::Unregister();
    std::filesystem::remove_all(data);
    return g.failed() ? 1 : 0;
}
