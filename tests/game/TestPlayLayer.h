#pragma once
// TestPlayLayer: a small play layer for the game scene's tests, until the real
// ones exist. It answers the mode it was made for, finishes when told, counts its
// frame steps and records every operation the scene or an overlay calls on it.
//
//   TestPlayLayer::Make(mode)        a factory for GameScene::SetPlayLayerFactory; the argument
//                                    is kept (modes 3 and 13 read it as their start argument)
//   finish()                         from now on IsFinishGame answers true
//   steps() / calls() / arg()        frames stepped, operations received, start argument

#include <string>
#include <vector>

#include "BasePlayLayer.h"
#include "GameScene.h"

class TestPlayLayer : public BasePlayLayer {
public:
    static GameScene::PlayLayerFactory Make(GameScene::GameSceneMode mode) {
        return [mode](void* arg) -> engine::IntrusivePtr<BasePlayLayer> {
            engine::IntrusivePtr<TestPlayLayer> layer(new (std::nothrow) TestPlayLayer());
            if (!layer || !layer->init(mode, arg)) return nullptr;
            return layer;
        };
    }

    bool init(GameScene::GameSceneMode mode, void* arg) {
        if (!engine::ColorLayer::init(engine::Color(0, 0, 0, 0))) return false;
        m_mode = mode;
        m_arg = arg;
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        (void)dt;
        ++m_steps;
    }

    void finish() { m_finished = true; }
    int steps() const { return m_steps; }
    const std::vector<std::string>& calls() const { return m_calls; }
    void* arg() const { return m_arg; }

    void ReturnFromClear() override { m_calls.push_back("ReturnFromClear"); }
    bool IsFinishGame() override { return m_finished; }
    void ResumeGame(bool onlyEngine) override { m_calls.push_back(onlyEngine ? "ResumeGame(true)" : "ResumeGame(false)"); }
    bool IsPauseGame() override { return false; }
    void ReturnTitle() override { m_calls.push_back("ReturnTitle"); }
    void RetryGame(float) override { m_calls.push_back("RetryGame"); }
    GameScene::GameSceneMode GetMode() override { return m_mode; }
    DataPlayerManager::DataKind GetDataKind() override {
        return static_cast<DataPlayerManager::DataKind>(static_cast<int>(m_mode));
    }
    DataRankingManager::Kind GetRankingKind() override {
        return DataPlayerManager::getRankingKindFromPlayerKind(GetDataKind());
    }

private:
    GameScene::GameSceneMode m_mode = GameScene::GAME_SCENE_MODE_NORMAL;
    void* m_arg = nullptr;
    bool m_finished = false;
    int m_steps = 0;
    std::vector<std::string> m_calls;
};
