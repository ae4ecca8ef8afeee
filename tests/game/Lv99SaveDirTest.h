#pragma once
// Lv99SaveDirTest: the fixture of the Lv99 scene tests: a fresh save directory
// for each test (removed after it), the options of a headless Lv99 game that
// keeps its files there, and save files as an earlier game (or a hand edit)
// left them.
//
//   options(startLevel)        a headless, offline Lv99 game on the directory at that start level
//   seed(checkpoint, best)     store a checkpoint (settings record) and a best level (player record 3)
//   m_dir / m_session          the directory / the running session (ended before the directory goes)

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AutoplaySession.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"

class Lv99SaveDirTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = (std::filesystem::temp_directory_path() /
                 ("treeline-lv99-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
        std::filesystem::remove_all(m_dir);
    }
    void TearDown() override {
        m_session.reset();
        std::filesystem::remove_all(m_dir);
    }
    AutoplayOptions options(int startLevel) const {
        AutoplayOptions o;
        o.headless = true;
        o.offline = true;
        o.mode = 3;
        o.dataDir = m_dir;
        o.startLevel = std::to_string(startLevel);
        return o;
    }
    void seed(int checkpoint, int best) {
        m_session.reset();
        AutoplaySession session(options(0));
        DataSystemManager::getInstance()->getData().m_lv99Checkpoint = checkpoint;
        ASSERT_TRUE(DataSystemManager::getInstance()->Save());
        DataPlayer& record = DataPlayerManager::getInstance()->getData(DataPlayerManager::DATA_KIND_LV99);
        record.m_score.assign(20, 0);
        record.m_score[0] = best;
        DataPlayerManager::getInstance()->Save(DataPlayerManager::DATA_KIND_LV99);
    }

    std::string m_dir;
    std::unique_ptr<AutoplaySession> m_session;
};
