// A human-paced game in the offscreen window, verified: the game launched as the
// desktop launches it signs its name in at the logo, holds a seed ticket for the
// normal game once it has its account, and the game started from the title plays
// that ticket. The test's finger (SDL touch events) presses and lifts at the
// moments a player would, over frames of uneven length (a 60 Hz display's, late now
// and then); the best's submission and its proof follow, and the service replays
// the game to its score. The service's clock of seeds is moved on by an hour after
// the ticket is held, since the frames run faster than their times say.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BestPlayRecord.h"
#include "DB_Login.h"
#include "GameScene.h"
#include "PlayMachine.h"
#include "PlayProofSender.h"
#include "RankingServiceProcess.h"
#include "SeedTicketKeeper.h"
#include "StickRule.h"
#include "TitleScene.h"
#include "WindowLaunch.h"
#include "engine/scene/SceneRunner.h"
#include "htmlIcon.h"
#include "htmlProduction.h"

namespace {

using fixtures::WindowLaunch;

PlayMachine* Machine() {
    auto* host = dynamic_cast<PlayMachine::Host*>(GameScene::RunningPlayLayer());
    return host ? &host->machine() : nullptr;
}

PlayMachine::Host* Host() {
    return dynamic_cast<PlayMachine::Host*>(GameScene::RunningPlayLayer());
}

class HumanFinger {
public:
    explicit HumanFinger(WindowLaunch& game) : m_game(game) {}

    // One frame of dt seconds, with the finger's event (if any) taken at its start.
    void frame(float dt) {
        m_game.runner().frame(dt);
        m_game.runner().present();
    }
    // A finger down or up over the node's centre (SDL touch events, as a touch screen gives them).
    void touch(bool down, const engine::Node* at) {
        const engine::Node* parent = at->getParent();
        const engine::Vec2 world = parent ? parent->convertToWorldSpace(at->getPosition()) : at->getPosition();
        const engine::Vec2 p = engine::SceneRunner::shared().view().designToPixel(world);
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(m_game.runner().window().sdlWindow(), &w, &h);
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 7;
        e.tfinger.x = p.x / static_cast<float>(w);
        e.tfinger.y = p.y / static_cast<float>(h);
        e.tfinger.pressure = down ? 1.0f : 0.0f;
        e.tfinger.windowID = SDL_GetWindowID(m_game.runner().window().sdlWindow());
        SDL_PushEvent(&e);
    }

private:
    WindowLaunch& m_game;
};

TEST(VerifiedWindow, AHumanPacedGameInTheWindowIsVerified) {
    RankingServiceProcess service(TREELINE_RANKING_SERVER, RankingServiceProcess::WithSeedClock());
    ASSERT_TRUE(service.IsRunning());
    WindowLaunch game(service.BaseUrl(), service.BaseUrl());
    ASSERT_TRUE(game.ok());
    // The logo registers the name, the title follows, and a ticket for the normal game is fetched.
    ASSERT_TRUE(game.until(
        [] {
            std::string password;
            return fixtures::Running<TitleScene>() != nullptr &&
                   DB_Login::getInstance()->GetPassword(password) &&
                   SeedTicketKeeper::getInstance()->Holds(0, 0);
        },
        120.0));
    ASSERT_TRUE(service.AdvanceSeedClock(3600LL * 1000));

    // The normal game, as the title's way to it starts it: the title's web views hidden first.
    htmlIcon::getInstance()->setVisible(false);
    htmlProduction::getInstance()->setVisible(false);
    int arg = 0;
    engine::SceneRunner::shared().replaceScene(GameScene::scene(GameScene::GAME_SCENE_MODE_NORMAL, &arg));
    ASSERT_TRUE(game.until([] { return Machine() != nullptr; }));
    EXPECT_FALSE(SeedTicketKeeper::getInstance()->Holds(0, 0)) << "the game took the ticket";

    HumanFinger finger(game);
    uint32_t x = 2463534242u;
    auto nextDt = [&x](int frame) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float jitter = 0.0012f * (static_cast<float>(x % 2001) / 1000.0f - 1.0f);
        return frame % 53 == 52 ? 2.0f / 60.0f : 1.0f / 60.0f + jitter;  // now and then a frame late
    };
    constexpr int kCrossings = 4;
    int frame = 0;
    bool holding = false;
    bool fell = false;
    while (frame < 60 * 120 && !fell) {
        PlayMachine* machine = Machine();
        PlayMachine::Host* host = Host();
        ASSERT_TRUE(machine && host);
        const int state = machine->state();
        const engine::Node* button = GameScene::RunningPlayLayer()->getChildByTag(machine->tags().growButton);
        if (!holding && state == 9 && button && button->isVisible() && host->targetTree()) {
            finger.touch(true, button);
            holding = true;
        } else if (holding && state == 11) {
            // Lifted once the tip reaches the middle of the next tree (after the planned crossings,
            // well short of it), as an eye judges it: a little off, either way.
            const engine::Node* tree = host->targetTree();
            const float aim = machine->score() < kCrossings
                                  ? tree->getPositionX() + (frame % 3 - 1) * 2.0f
                                  : tree->getPositionX() - tree->getContentSize().width;
            if (StickRule::tip(machine->stickLength()) >= aim) {
                finger.touch(false, button);
                holding = false;
            }
        } else if (holding && state > 11) {
            finger.touch(false, button);
            holding = false;
        }
        fell = machine->score() == kCrossings && state >= 26;

        finger.frame(nextDt(frame++));
    }
    ASSERT_TRUE(fell) << "the game did not end within two minutes of frames";
    ASSERT_TRUE(game.until(
        [] {
            const std::string outcome = PlayProofSender::getInstance()->LastOutcome(0);
            return !outcome.empty() && !PlayProofSender::getInstance()->IsSending();
        },
        120.0));
    EXPECT_EQ(PlayProofSender::getInstance()->LastOutcome(0), "verified");
    int score = 0;
    PlayRecord record;
    PlayTicket ticket;
    bool hasTicket = true;
    ASSERT_TRUE(BestPlayRecord::Load(0, score, record, ticket, hasTicket));
    EXPECT_EQ(score, kCrossings);
    EXPECT_FALSE(hasTicket) << "given up once proved";
    EXPECT_GT(record.runs.size(), 10u) << "the uneven frame times were recorded as they came";
}

}  // namespace
