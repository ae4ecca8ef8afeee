/*
 * Runs one self-playing session on the shared scene runner. Launching sets up the view, registers
 * the services, picks the first scene and attaches the players and pilots that act on it. A direct
 * online game of modes 0 to 3 first passes through a scheduled step that settles the account and
 * the ticket. Both players end in finished(line), which prints the result and schedules the wait
 * that leads to the quit callback. Scheduled callbacks are known by name, and the destructor
 * removes them by the same names because two of them capture this.
 */
#include "AutoplayApp.h"

#include <cstdio>
#include <cstdlib>

#include "AnnounceLocalScene.h"
#include "AutoPlayer.h"
#include "AutoplayServices.h"
#include "ChallengeAutoPlayer.h"
#include "CommonGlobal.h"
#include "DB_Login.h"
#include "DB_Player.h"
#include "GameScene.h"
#include "LogoScene.h"
#include "MenuPilot.h"
#include "PlayProofSender.h"
#include "RankingPilot.h"
#include "RegisterWebAPI.h"
#include "SeedTicketKeeper.h"
#include "TitleScene.h"
#include "engine/scene/SceneRunner.h"

AutoplayApp::AutoplayApp(const AutoplayOptions& options, std::function<void()> quit,
                         std::function<void(const std::string&)> type, float lingerSeconds)
    : m_options(options), m_quit(std::move(quit)), m_type(std::move(type)), m_lingerSeconds(lingerSeconds) {}

// Every pointer may be null here: onLaunched may not have run, and the pilots exist only on the
// menu path. The callbacks are unscheduled before m_register is freed, since the prepare step uses
// it.
AutoplayApp::~AutoplayApp() {
    if (m_player) m_player->detach();
    if (m_challenge) m_challenge->detach();
    if (m_pilot) m_pilot->detach();
    if (m_rankingPilot) m_rankingPilot->detach();
    GameScene::SetLeaveScenes(GameScene::SceneFactory(), GameScene::SceneFactory());
    engine::SceneRunner::shared().scheduler().unschedule("AutoplayLinger");
    engine::SceneRunner::shared().scheduler().unschedule("SeedTickets");
    engine::SceneRunner::shared().scheduler().unschedule("AutoplayPrepare");
    m_register.reset();
    engine::SceneRunner::shared().reset();
    AutoplayServices::Unregister();
}

bool AutoplayApp::onLaunched() {
    engine::SceneRunner& sceneRunner = engine::SceneRunner::shared();
    sceneRunner.view().setDesignResolutionSize(320.0f, 568.0f, engine::View::ResolutionPolicy::ShowAll);
    sceneRunner.setContentScaleFactor(2.0f);
    sceneRunner.setFrameInterval(1.0 / 60.0);
    // Comes before any scene is made, because it installs the interfaces and loads the records.
    // The promotion stays with its dispatcher; m_player only borrows it.
    HousePromotion* video = AutoplayServices::Register(m_options);
    sceneRunner.scheduler().schedule([](float dt) { SeedTicketKeeper::getInstance()->Tick(dt); },
                                     "SeedTickets", 1.0f);
    // Both players are made whatever the mode; the end of this method decides which of them is
    // attached.
    m_player = std::make_unique<AutoPlayer>(m_options);
    m_player->setRewardedVideo(video);
    m_challenge = std::make_unique<ChallengeAutoPlayer>(m_options);
    m_player->onFinished = [this] { finished(m_player->resultLine()); };
    m_challenge->onFinished = [this] { finished(m_challenge->resultLine()); };
    const bool challenge = m_options.mode == GameScene::GAME_SCENE_MODE_CHALLANGE;
    // Text that is no number gives 0. m_arg is a member because its address goes to
    // GameScene::scene, also from the later prepare step.
    if (!m_options.startLevel.empty()) m_arg = std::atoi(m_options.startLevel.c_str());
    if (m_options.direct) {
        // No title: a game that leaves for it just ends; a next match opens its announcement.
        GameScene::SetLeaveScenes(GameScene::SceneFactory(), &AnnounceLocalScene::sceneForNextMatch);
        // Three ways in: the challenge starts at its announcement, an online mode 0 to 3 waits on
        // an empty scene, and the rest, such as --mode 1 --offline, opens the game scene at once.
        if (challenge) {
            sceneRunner.runFirstScene(AnnounceLocalScene::sceneForNextMatch());
        } else if (!m_options.offline && m_options.mode >= 0 && m_options.mode <= 3) {
            sceneRunner.runFirstScene(engine::Scene::create());  // until the game's ticket is settled
            prepareVerifiedGame();
        } else {
            sceneRunner.runFirstScene(GameScene::scene(static_cast<GameScene::GameSceneMode>(m_options.mode), &m_arg));
        }
    } else {
        // From the logo through the title and the mode select, by touches.
        CommonGlobal::getInstance();
        GameScene::SetLeaveScenes(&TitleScene::scene, &AnnounceLocalScene::sceneForNextMatch);
        m_pilot = std::make_unique<MenuPilot>(m_options.mode);
        m_rankingPilot = std::make_unique<RankingPilot>(m_options.registrationName(), m_type);
        // The lambda calls the finished() without arguments, so the pilot can ask whether a result
        // has shown.
        m_rankingPilot->setBrowsing(m_options.browseRanking, [this] { return finished(); });
        m_rankingPilot->onLine = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        sceneRunner.runFirstScene(LogoScene::scene());
        m_pilot->attach();
        m_rankingPilot->attach();
    }
    // Through the menus a fresh install plays its first normal game whatever the mode asked for.
    if (challenge) m_challenge->attach();
    // So --mode 13 attaches only m_challenge, --play-mode 13 attaches both, and any other mode
    // only m_player.
    if (!challenge || !m_options.direct) m_player->attach();
    return true;
}

void AutoplayApp::prepareVerifiedGame() {
    std::string password, name;
    // With a password present or no usable name, m_register stays null and the callback goes
    // straight to the ticket.
    if (!DB_Login::getInstance()->GetPassword(password) && DB_Player::getInstance()->GetPlayerName(name) &&
        !name.empty()) {
        m_register = std::make_unique<RegisterWebAPI>(name);
        m_register->Begin();
    }
    m_prepareFilled = false;
    engine::SceneRunner::shared().scheduler().schedule(
        [this](float dt) {
            // False means registration is still running, so the callback tries again on its next
            // call.
            if (m_register) {
                if (!m_register->Update(dt)) return;
                m_register.reset();
            }
            const int start = m_options.mode == 3 ? m_arg : 0;
            SeedTicketKeeper* keeper = SeedTicketKeeper::getInstance();
            // The callback runs repeatedly but must fill only once, and only after registration is
            // over.
            if (!m_prepareFilled) {
                m_prepareFilled = true;
                keeper->Fill();
            }
            // Only the end of the fetch is awaited; whether a ticket came is not asked, so the
            // game opens either way.
            if (keeper->IsFetching(m_options.mode, start)) return;
            engine::SceneRunner::shared().scheduler().unschedule("AutoplayPrepare");
            engine::SceneRunner::shared().replaceScene(
                GameScene::scene(static_cast<GameScene::GameSceneMode>(m_options.mode), &m_arg));
        },
        "AutoplayPrepare");
}

void AutoplayApp::finished(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    engine::SceneRunner::shared().scheduler().schedule(
        [this](float dt) {
            // Each early return leaves m_linger alone, so the linger time starts once browsing and
            // sending are both over. With 2 seconds of linger and 30 of browsing, the quit comes
            // about 32 seconds after the result.
            if (m_rankingPilot && !m_rankingPilot->done()) return;  // still browsing the ranking
            PlayProofSender* proofs = PlayProofSender::getInstance();
            if (proofs->IsSending()) return;  // the best's proof waits for its answer
            if (!m_proofPrinted) {
                m_proofPrinted = true;
                const std::string outcome = proofs->LastOutcome(m_options.mode);
                // Tests for a prefix; "refused: " has 9 characters, so "refused: late" prints
                // "play proof refused: late". An empty outcome prints nothing.
                if (outcome.rfind("refused: ", 0) == 0) {
                    std::printf("play proof refused: %s\n", outcome.substr(9).c_str());
                } else if (!outcome.empty()) {
                    std::printf("play proof: %s\n", outcome.c_str());
                }
                std::fflush(stdout);
            }
            m_linger += dt;
            // The callback stays scheduled, so m_quit can be called on several frames until the
            // runner's loop ends.
            if (m_linger >= m_lingerSeconds && m_quit) m_quit();
        },
        "AutoplayLinger");
}

// False before onLaunched, when both pointers are still null.
bool AutoplayApp::finished() const {
    return (m_player && m_player->isFinished()) || (m_challenge && m_challenge->isFinished());
}
