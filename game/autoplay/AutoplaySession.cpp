#include "AutoplaySession.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "DB_Login.h"
#include "DB_Player.h"
#include "DataKestrinManager.h"
#include "DataPlayerManager.h"
#include "DataRankingManager.h"
#include "DataSystemManager.h"
#include "FileDispatcher.h"
#include "FileInterfaceEngine.h"
#include "GameScene.h"
#include "InterstitialDispatcher.h"
#include "InterstitialInterface_Desktop.h"
#include "MovieRewardDispatcher.h"
#include "MovieRewardInterface_Desktop.h"
#include "PlayLayer.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/curl/CurlHttpClient.h"

using namespace engine;

std::string AutoplaySession::DefaultAssetDir() { return TREELINE_AUTOPLAY_ASSET_DIR; }

AutoplaySession::AutoplaySession(const AutoplayOptions& options, const std::string& assetDir) : m_options(options) {
    if (!options.offline) m_http = std::make_unique<CurlHttpClient>();
    HeadlessRunner::_tSettings settings;
    settings.resourceRoot = assetDir;
    settings.seed = options.seed;
    settings.http = m_http.get();
    m_runner = std::make_unique<HeadlessRunner>(settings);

    // The save files: the given directory, else the runner's fresh one.
    m_dataDir = options.dataDir.empty() ? m_runner->writableDir() : options.dataDir;
    if (!options.dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.dataDir, ignored);
        std::string dir = options.dataDir;
        if (dir.back() != '/') dir += '/';
        m_files = std::make_unique<StdFileUtils>(assetDir.back() == '/' ? assetDir : assetDir + "/", dir);
        services().files = m_files.get();
    }

    // What start-up registers, for this run.
    FileDispatcher::getInstance()->SetInterface(new FileInterfaceEngine());
    auto* net = new TrindleNetInterfaceEngine();
    if (!options.rankingUrl.empty() && !net->SetBaseUrl(options.rankingUrl))
        engine::log("autoplay: ranking url refused: %s", options.rankingUrl.c_str());
    TrindleNetDispatcher::getInstance()->SetInterface(net);
    auto* video = new MovieRewardInterface_Desktop();
    MovieRewardDispatcher::getInstance()->SetInterface(video);
    InterstitialDispatcher::getInstance()->SetInterface(new InterstitialInterface_Desktop());

    // The records of this directory, and the account they hold.
    DataSystemManager::getInstance()->Reload();
    DataKestrinManager::getInstance()->Reload();
    DataPlayerManager::getInstance()->Reload();
    DataRankingManager::getInstance()->Reload();
    DB_Login::getInstance()->SetPassword("");
    DB_Login::getInstance()->SetUUID("");
    DB_Login::getInstance()->LoadPassword();
    DB_Login::getInstance()->LoadUUID();
    DB_Player::getInstance()->SetPlayerName("");
    DB_Player::getInstance()->LoadPlayerName();
    std::string name;
    if (!options.name.empty() && !DB_Player::getInstance()->GetPlayerName(name)) {
        DB_Player::getInstance()->SetPlayerName(options.name);
        DB_Player::getInstance()->SavePlayerName();
    }

    m_player = std::make_unique<AutoPlayer>(options);
    m_player->setRewardedVideo(&video->Promotion());
    Director::shared().runWithScene(
        GameScene::scene(static_cast<GameScene::GameSceneMode>(options.mode), &m_arg));
    m_player->attach();
}

AutoplaySession::~AutoplaySession() {
    m_player->detach();
    Director::shared().reset();
    MovieRewardDispatcher::getInstance()->SetInterface(nullptr);
    InterstitialDispatcher::getInstance()->SetInterface(nullptr);
    TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
    if (m_http) m_http->cancelAll();
    m_player.reset();
    m_runner.reset();  // restores the services it replaced (the file utilities included)
    m_files.reset();
    m_http.reset();
}

PlayLayer* AutoplaySession::playLayer() const {
    GameScene* scene = GameScene::m_g_GameSceneInstance;
    return scene ? dynamic_cast<PlayLayer*>(scene->getPlayLayer()) : nullptr;
}

void AutoplaySession::frame() {
    m_runner->runFrames(1);
    if (m_http && m_http->pending() > 0) std::this_thread::sleep_for(std::chrono::microseconds(16667));
}

bool AutoplaySession::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        frame();
    }
    return pred();
}

bool AutoplaySession::run() {
    const int maxFrames = static_cast<int>(m_options.maxSeconds * 60.0f);
    return runUntil([this] { return m_player->isFinished(); }, maxFrames);
}
