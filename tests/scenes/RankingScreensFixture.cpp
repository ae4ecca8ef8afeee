/*
 * Builds a headless game around one HTTP client and drives its screens frame by frame for the
 * ranking tests. The constructor sets up the runner and the test environment. StartService must
 * come before NewPlayer, which sends its requests through the calls object created there. Until is
 * the loop that moves everything forward, running frames until a condition holds, and TearDown
 * drains the requests left over before the destructor takes the singletons' interfaces away.
 */
#include "RankingScreensFixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "CommonGlobal.h"
#include "DB_Player.h"
#include "ExitAdDispatcher.h"
#include "ExitAdInterface_Desktop.h"
#include "OnlyRankWebAPI.h"
#include "RegisterSetWebAPI.h"
#include "TrindleNetDispatcher.h"
#include "TrindleNetInterfaceEngine.h"
#include "WallClock.h"
#include "engine/scene/Scene.h"

using namespace engine;

RankingScreensFixture::RankingScreensFixture() {
    HeadlessRunner::_tSettings settings;
    settings.resourceRoot = TREELINE_ASSET_DIR "/";
    // The runner gets only a pointer, so m_http has to outlive it; the destructor resets m_runner
    // while m_http, a plain member, still exists.
    settings.http = &m_http;
    m_runner = std::make_unique<HeadlessRunner>(settings);
    m_env = std::make_unique<NetTestEnvironment>();
    CommonGlobal::getInstance()->m_info_return_title = 1;
}

RankingScreensFixture::~RankingScreensFixture() {
    SceneRunner::shared().reset();
    TrindleNetDispatcher::getInstance()->SetInterface(nullptr);
    RegisterSetWebAPI::SetInformationCheck(nullptr);
    m_env.reset();
    m_runner.reset();
}

void RankingScreensFixture::TearDown() {
    SceneRunner::shared().reset();
    // Polls every 5 ms for at most 60 s, so a request that never finishes fails the expectation
    // below instead of hanging the run. This happens here and not in the destructor because the
    // runner and environment are still alive while answers are handled.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_http.pending() > 0 && std::chrono::steady_clock::now() < giveUp) {
        m_http.dispatchAnswers();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_http.dispatchAnswers();
    EXPECT_EQ(m_http.pending(), 0) << "requests of this test never answered";
}

std::string RankingScreensFixture::NewUuid() {
    static int s_count = 0;
    // The process id keeps ids apart between test processes, the counter within one.
    return "screen-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count);
}

void RankingScreensFixture::PointClientAt(const std::string& url) {
    auto* engine = new TrindleNetInterfaceEngine();
    ASSERT_TRUE(engine->SetBaseUrl(url));
    TrindleNetDispatcher::getInstance()->SetInterface(engine);
}

long RankingScreensFixture::SeedScore(int i) {
    // Integer division puts three players on each result: i = 1 to 3 give 50, i = 76 gives 50 - 75
    // / 3 = 25, i = 150 gives 1. From i = 151 on the result is 0, never negative.
    return std::max(0L, 50L - (i - 1) / 3);
}

void RankingScreensFixture::StartService(int seedPlayers) {
    m_service = std::make_unique<RankingServiceProcess>(TREELINE_RANKING_SERVER);
    ASSERT_TRUE(m_service->IsRunning());
    const std::string& url = m_service->BaseUrl();
    // The last colon is the one before the port; the first belongs to the scheme.
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    m_calls = std::make_unique<RankingCalls>(port, TREELINE_SUBMIT_KEY_OFFSET);
    PointClientAt(url);
    for (int i = 1; i <= seedPlayers; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%03d", i);
        std::string password;
        const std::string uuid = NewUuid();
        ASSERT_TRUE(m_calls->Register(uuid, name, password)) << name;
        ASSERT_EQ(m_calls->Submit(uuid, password, 0, SeedScore(i)).status, 200) << name;
    }
}

std::string RankingScreensFixture::NewPlayer(const std::string& name, long score) {
    std::string password;
    const std::string uuid = NewUuid();
    EXPECT_TRUE(m_calls->Register(uuid, name, password));
    EXPECT_EQ(m_calls->Submit(uuid, password, 0, score).status, 200);
    NetTestEnvironment::SetAccount(uuid, password, name);
    OnlyRankWebAPI own(DataRankingManager::KIND_NORMAL, true);
    own.Begin();
    // Update returns true once the task has ended, whether or not it succeeded, hence the separate
    // check after it.
    Until([&] { return own.Update(1.0f / 60.0f); }, 25.0f);
    EXPECT_TRUE(own.IsSucceeded());
    return uuid;
}

void RankingScreensFixture::Run(IntrusivePtr<Scene> scene) {
    ASSERT_TRUE(scene);
    SceneRunner::shared().runFirstScene(scene);
}

bool RankingScreensFixture::Until(const std::function<bool()>& pred, float seconds) {
    // The limit counts frames, not real time: 30 s is 1800 frames, which pass much faster while no
    // request is pending.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        m_runner->runFrames(1);
        // While a request waits, a frame lasts its 1/60 s: the tasks' time-outs are real seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(m_http.pending() > 0 ? 16667 : 500));
    }
    // The last frame may have met the condition, so it is tested once more.
    return pred();
}

void RankingScreensFixture::BackKeyOnlyAsksToQuit(const std::function<int()>& state) {
    ExitAdDispatcher::getInstance()->SetInterface(new ExitAdInterface_Desktop([] { ADD_FAILURE() << "quit"; }));
    Scene* running = SceneRunner::shared().getRunningScene();
    const int before = state();
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
    m_runner->pressKey(KeyCode::Back);
    m_runner->runFrames(1);
    EXPECT_TRUE(ExitAdInterface_Desktop::IsShowing());
    EXPECT_EQ(SceneRunner::shared().getRunningScene(), running);
    EXPECT_FALSE(SceneRunner::shared().isSceneChangePending());
    EXPECT_EQ(state(), before);
    m_runner->pressKey(KeyCode::Back);
    m_runner->runFrames(1);
    EXPECT_FALSE(ExitAdInterface_Desktop::IsShowing());
    EXPECT_EQ(state(), before);
    ExitAdDispatcher::getInstance()->SetInterface(nullptr);
}

void RankingScreensFixture::Press(const Node* node) {
    ASSERT_NE(node, nullptr);
    const Node* parent = node->getParent();
    // A node's position is relative to its parent, so the parent converts it to the world
    // coordinates of the tap.
    m_runner->tap(parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition());
}
