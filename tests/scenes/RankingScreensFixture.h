#pragma once
// What the ranking-screen tests run in: the headless backend with the game's real
// assets, the save files in a fresh directory, the ranking client over libcurl to
// our ranking service on loopback (started per test, optionally seeded with
// players), and helpers to press the screens' buttons and type into text boxes.
//
//   StartService(seedPlayers)      start treeline-ranking; register seedPlayers players P001, P002, ... in
//   the
//                                  normal ranking (SeedScore: three to a result, from 50 down); the client
//                                  points at it
//   SeedScore(i)                   the result of seed player i (1-based)
//   PointClientAt(url)             the ranking client's service address (a dead or odd service)
//   NewPlayer(name, score)         register an account, submit score in the normal ranking, make it the
//                                  game's account, and fetch its own rank through the game's task
//   Run(scene)                     the scene becomes the running one
//   Until(pred, seconds)           frames of 1/60 s until pred(); while a request waits for its answer a
//                                  frame also lasts 1/60 s of real time, so time-outs are as in the game
//   Press(node)                    tap at the node's centre
//   Running<T>()                   the running scene's layer of type T, or null
//   BackKeyOnlyAsksToQuit(state)   the back key shows the desktop's quit question and changes nothing else
//                                  (the running scene, no scene change, state() unchanged); again, it closes
//   runner() / calls()
//
// After each test the answers of its requests still in flight are waited for and
// handled: the ranking client is one per process, and an operation left queued
// would refuse its next start in the test after.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "NetTestEnvironment.h"
#include "RankingCalls.h"
#include "RankingServiceProcess.h"
#include "engine/curl/CurlHttpClient.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneRunner.h"

class RankingScreensFixture : public ::testing::Test {
protected:
    RankingScreensFixture();
    ~RankingScreensFixture() override;
    void TearDown() override;

    void StartService(int seedPlayers);
    static long SeedScore(int i);
    void PointClientAt(const std::string& url);
    std::string NewPlayer(const std::string& name, long score);
    void Run(engine::IntrusivePtr<engine::Scene> scene);
    bool Until(const std::function<bool()>& pred, float seconds = 30.0f);
    void Press(const engine::Node* node);
    void BackKeyOnlyAsksToQuit(const std::function<int()>& state);
    static std::string NewUuid();

    template <class T>
    static T* Running() {
        engine::Scene* scene = engine::SceneRunner::shared().getRunningScene();
        if (!scene || engine::SceneRunner::shared().isInTransition()) return nullptr;
        for (const auto& child : scene->getChildren())
            if (T* layer = dynamic_cast<T*>(child.get())) return layer;
        return nullptr;
    }

    engine::HeadlessRunner& runner() { return *m_runner; }
    RankingCalls& calls() { return *m_calls; }
    NetTestEnvironment& env() { return *m_env; }

    std::unique_ptr<RankingServiceProcess> m_service;
    std::unique_ptr<RankingCalls> m_calls;

private:
    engine::CurlHttpClient m_http;
    std::unique_ptr<engine::HeadlessRunner> m_runner;
    std::unique_ptr<NetTestEnvironment> m_env;
};
