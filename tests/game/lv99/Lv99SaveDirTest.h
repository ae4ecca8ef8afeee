#pragma once
// Lv99SaveDirTest: the fixture of the Lv99 scene tests: a fresh save directory
// for each test (SaveDirTest), the options of a headless Lv99 game that keeps
// its files there, and save files as an earlier game (or a hand edit) left them.
//
//   options(startLevel)        a headless, offline Lv99 game on the directory at that start level
//   seed(checkpoint, best)     store a checkpoint (settings record) and a best level (player record 3)
//   m_dir / m_session          the directory / the running session (ended before the directory goes)

#include <string>

#include "AutoplaySession.h"
#include "DataPlayerManager.h"
#include "DataSystemManager.h"
#include "SaveDirTest.h"

class Lv99SaveDirTest : public SaveDirTest {
protected:
    Lv99SaveDirTest() : SaveDirTest("lv99") {}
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
};
