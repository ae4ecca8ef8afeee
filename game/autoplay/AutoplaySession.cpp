/*
 * Builds a windowless game around a HeadlessRunner, lets scheduled steps play it, and takes
 * everything down again in a fixed order. The constructor sets up the network, the save files, the
 * services and the players before it names a first scene, because scenes and steps use them from
 * the first frame on. After that nothing moves until frame() is called; run() and runUntil() are
 * loops around it that test a condition between frames. The scene runner, the leave scenes and the
 * service table are shared by the whole process, so the destructor puts them back for the next
 * session.
 */
#include "AutoplaySession.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AnnounceLocalScene.h"
#include "AutoplayServices.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "GameScene.h"
#include "LogoScene.h"
#include "MenuPilot.h"
#include "Lv99PlayLayer.h"
#include "PlayLayer.h"
#include "PlayProofSender.h"
#include "RankingPilot.h"
#include "RegisterWebAPI.h"
#include "SeedTicketKeeper.h"
#include "TitleScene.h"
#include "TrindleNetHelper.h"
#include "engine/base/Log.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/SceneRunner.h"
#include "engine/services/FileService.h"
#include "engine/services/Services.h"

using namespace engine;

std::string AutoplaySession::DefaultAssetDir() { return TREELINE_AUTOPLAY_ASSET_DIR; }

AutoplaySession::AutoplaySession(const AutoplayOptions& options, const std::string& assetDir) : m_options(options) {
    // Offline leaves m_http null, and the runner is handed that null below. Code that waits for
    // answers has to test it first.
    if (!options.offline) m_http = std::make_unique<CurlHttpClient>();
    HeadlessRunner::_tSettings settings;
    settings.resourceRoot = assetDir;
    settings.seed = options.seed;
    settings.http = m_http.get();
    if (!options.dataDir.empty()) settings.writableRoot = options.dataDir;  // no temporary folder then
    m_runner = std::make_unique<HeadlessRunner>(settings);

    // The save files: the given directory, else the runner's fresh one.
    m_dataDir = options.dataDir.empty() ? m_runner->writableDir() : options.dataDir;
    if (!options.dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(options.dataDir, ignored);
        std::string dir = options.dataDir;
        // Both roots get a trailing slash: "saves" becomes "saves/", while "saves/" stays as it
        // is. back() needs a string that is not empty, which the test above ensures for the data
        // directory.
        if (dir.back() != '/') dir += '/';
        m_files = std::make_unique<StdFileService>(assetDir.back() == '/' ? assetDir : assetDir + "/", dir);
        services().files = m_files.get();
    }

    HousePromotion* video = AutoplayServices::Register(options);

    // Set before prepareVerifiedGame(), which asks for the ticket of this start level. Text
    // without a leading number gives 0.
    if (options.mode == GameScene::GAME_SCENE_MODE_LV99 && !options.startLevel.empty())
        m_arg = std::atoi(options.startLevel.c_str());
    m_player = std::make_unique<AutoPlayer>(options);
    m_player->setRewardedVideo(video);
    m_challenge = std::make_unique<ChallengeAutoPlayer>(options);
    SceneRunner::shared().scheduler().schedule([](float dt) { SeedTicketKeeper::getInstance()->Tick(dt); },
                                               "SeedTickets", 1.0f);
    // Comes after the runner and the file service are in place, since it reads the saved account,
    // and before the first scene, so that the ticket is asked for ahead of the game.
    if (options.direct) prepareVerifiedGame();
    const bool challenge = options.mode == GameScene::GAME_SCENE_MODE_CHALLANGE;
    if (options.direct) {
        // No title here: a game that leaves for it just ends; a next match opens its announcement.
        GameScene::SetLeaveScenes(GameScene::SceneFactory(), &AnnounceLocalScene::sceneForNextMatch);
        if (challenge) {
            SceneRunner::shared().runFirstScene(AnnounceLocalScene::sceneForNextMatch());
        } else {
            // The scene gets a pointer to m_arg, not to a local, so the address stays valid after
            // the constructor has returned.
            SceneRunner::shared().runFirstScene(
                GameScene::scene(static_cast<GameScene::GameSceneMode>(options.mode), &m_arg));
        }
    } else {
        // As a launch does: the logo first, and the title after every game.
        CommonGlobal::getInstance();
        GameScene::SetLeaveScenes(&TitleScene::scene, &AnnounceLocalScene::sceneForNextMatch);
        TitleScene::ResetRun();
        m_pilot = std::make_unique<MenuPilot>(options.mode);
        // Typed as the keyboard types: through the backend's text input.
        HeadlessRunner* runner = m_runner.get();
        // The typing callback keeps a plain pointer to the runner, so the destructor drops this
        // pilot before the runner.
        m_rankingPilot = std::make_unique<RankingPilot>(
            options.registrationName(), [runner](const std::string& text) { runner->textInput().type(text); });
        m_rankingPilot->setBrowsing(options.browseRanking, [this] { return m_player->isFinished(); });
        SceneRunner::shared().runFirstScene(LogoScene::scene());
        m_pilot->attach();
        m_rankingPilot->attach();
    }
    // Through the menus a fresh install plays its first normal game whatever the mode asked for.
    if (challenge) m_challenge->attach();
    // Mode 13 through the menus attaches both players, mode 13 opened directly only the challenge
    // player, and the other modes only m_player.
    if (!challenge || !options.direct) m_player->attach();
}

bool AutoplaySession::isFinished() const {
    return m_player->isFinished() || m_challenge->isFinished();
}

// When both players have finished, the challenge's line is the one reported.
std::string AutoplaySession::resultLine() const {
    return m_challenge->isFinished() ? m_challenge->resultLine() : m_player->resultLine();
}

// Runs outside the frame loop: no scene advances here, so answers are dispatched by hand. It ends
// when done() holds or when no request is pending, so callers can't take its return as success.
// m_http must not be null.
void AutoplaySession::waitForAnswers(const std::function<bool()>& done) {
    // Each request ends with an answer, an error or its time-out: the loop waits for that event.
    while (!done() && m_http->pending() > 0) {
        m_http->dispatchAnswers();
        // Tested again right after the dispatch, so that an answer that has just arrived costs no
        // further sleep.
        if (done()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_http->dispatchAnswers();
}

void AutoplaySession::prepareVerifiedGame() {
    const int mode = m_options.mode;
    // Only modes 0 to 3 with a network go further; offline and challenge games start without this
    // step.
    if (!m_http || mode < 0 || mode > 3) return;
    // The account first (the registration a first submission would make), so that the game's
    // seed ticket can be asked for before the game starts.
    std::string password, name;
    // The name is read only when there is no password, and an empty name registers nothing.
    if (!DB_Login::getInstance()->GetPassword(password) && DB_Player::getInstance()->GetPlayerName(name) &&
        !name.empty()) {
        RegisterWebAPI registration(name);
        registration.Begin();
        bool finished = registration.Update(0.0f);
        // The flag keeps the first true, so Update() isn't called again once the registration has
        // finished.
        waitForAnswers([&] { return finished || (finished = registration.Update(0.002f)); });
        // The wait may also have ended because nothing was pending. Up to four more updates let
        // the registration move on without the network.
        for (int i = 0; i < 4 && !finished; ++i) finished = registration.Update(0.0f);
    }
    // Only mode 3 has a start level: level 21 is waited for as (3, 21), mode 1 as (1, 0).
    const int start = mode == 3 ? m_arg : 0;
    SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
    keeper->Fill();
    // Waits for the fetch to end, not for it to succeed; the game starts either way.
    waitForAnswers([&] { return !keeper->IsFetching(mode, start); });
}

std::string AutoplaySession::proofLine() const {
    const int kind = m_options.mode;
    const std::string outcome = PlayProofSender::getInstance()->LastOutcome(kind);
    if (outcome.empty()) return "";
    // rfind with position 0 matches at the start only. The prefix has nine characters, so
    // "refused: late" becomes "play proof refused: late".
    if (outcome.rfind("refused: ", 0) == 0) return "play proof refused: " + outcome.substr(9);
    return "play proof: " + outcome;
}

// The order matters. The steps stop first, so none of them looks at a scene being torn down, and
// the scenes go while the services are still registered. Requests are cancelled before the objects
// they report to are destroyed.
AutoplaySession::~AutoplaySession() {
    m_player->detach();
    if (m_pilot) m_pilot->detach();
    m_challenge->detach();
    if (m_rankingPilot) m_rankingPilot->detach();
    SceneRunner::shared().reset();
    GameScene::SetLeaveScenes(GameScene::SceneFactory(), GameScene::SceneFactory());
    AutoplayServices::Unregister();
    if (m_http) m_http->cancelAll();
    TrindleNetHelper::getInstance()->ForgetRequests();  // their answers never come
    m_player.reset();
    m_pilot.reset();
    m_challenge.reset();
    m_rankingPilot.reset();
    m_runner.reset();  // restores the services it replaced (the file utilities included)
    // Released only after the runner has put the old file service back, since the service table
    // pointed here until then. Left to the members' reverse order, m_files would go before
    // m_runner.
    m_files.reset();
    m_http.reset();
}

PlayLayer* AutoplaySession::playLayer() const {
    return dynamic_cast<PlayLayer*>(GameScene::RunningPlayLayer());
}

Lv99PlayLayer* AutoplaySession::lv99Layer() const {
    return dynamic_cast<Lv99PlayLayer*>(GameScene::RunningPlayLayer());
}

// A cast across to the Host interface, so it works for each play layer class that implements it,
// and gives null for the others or when no game is running.
PlayMachine* AutoplaySession::machine() const {
    auto* host = dynamic_cast<PlayMachine::Host*>(GameScene::RunningPlayLayer());
    return host ? &host->machine() : nullptr;
}

void AutoplaySession::frame() {
    m_runner->runFrames(1);
    // Checked after the frame, so a request made during that frame already slows it to about 1/60
    // s of real time.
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
    // The limit counts game time at 60 frames a second: 2.5 s gives 150 frames, however long they
    // take to compute.
    const int maxFrames = static_cast<int>(m_options.maxSeconds * 60.0f);
    // The best's proof (sent after its submission) is waited for too, for its line.
    return runUntil(
        [this] {
            // With the game opened directly there is no ranking pilot, and its part of the
            // condition is skipped.
            return isFinished() && (!m_rankingPilot || m_rankingPilot->done()) &&
                   !PlayProofSender::getInstance()->IsSending();
        },
        maxFrames);
}
